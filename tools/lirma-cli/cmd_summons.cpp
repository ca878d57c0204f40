// summons: a summons with its enforcement title for one taxpayer.
#include "commands.h"

#include "core/session.h"
#include "db/counters.h"
#include "db/setting_keys.h"
#include "db/settings.h"
#include "enforcement/summons.h"
#include "platform/base/dates.h"

#include <QString>

#include <iostream>
#include <stdexcept>

namespace {

using namespace lirma;

// Options are read in pairs, so any option without a value after it throws, and an option given
// twice keeps its last value. The command then acts as the user, can move the session's today, and
// prepares and stores the summons. It returns 2 when the plan carries a refusal or nothing is
// stored. Otherwise it returns 0 after printing one tab-separated row per summons line and a TOTAL
// row.
int runSummons(cli::Context& ctx, const std::vector<std::string>& args)
{
    // --user is read by main for every command (ADMIN when not given).
    QString user = QString::fromStdString(ctx.user), rtf;
    // Stays invalid unless --date parses, and in that case the session's today is left as it is.
    QDate date;
    std::optional<int64_t> idgos;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (i + 1 >= args.size())
            throw std::runtime_error("summons: " + a + " needs a value");
        const QString value = QString::fromStdString(args[++i]);
        if (a == "--user") {
            user = value;
        } else if (a == "--idgos") {
            idgos = db::parseWhole(value);
            if (!idgos)
                throw std::runtime_error("summons: --idgos must be a whole number");
        } else if (a == "--date") {
            date = base::ParseDate(value);
            if (!date.isValid())
                throw std::runtime_error("summons: --date must be a date dd.MM.yyyy");
        } else if (a == "--rtf") {
            rtf = value;
        } else {
            throw std::runtime_error("summons: unknown argument " + a);
        }
    }
    if (!idgos)
        throw std::runtime_error("summons: --idgos N is required");

    core::Session& session = ctx.session();
    // actAs throws when the users file does not know the user, and that exception leaves this
    // function uncaught.
    ctx.actAs(user.toStdString());
    // Today is set before it is read back, so day is the given date, or the session's own today
    // when no --date was given.
    if (date.isValid())
        session.setToday(date);
    const QDate day = session.today();

    const enforcement::SummonsPlan plan = enforcement::PrepareSummons(session, *idgos, day);
    if (!plan.refusal.isEmpty()) {
        std::cerr << "summons: " << plan.refusal.toStdString() << "\n";
        return 2;
    }
    // The summons number is peeked from the NRSOM counter under the acting user's name and then
    // handed to StoreSummons.
    const int64_t number = session.counters().PeekId(db::keys::NRSOM, session.user().name).toLongLong();
    const auto issued = enforcement::StoreSummons(session, plan, number, day, rtf);
    if (!issued) {
        std::cerr << "summons: the summons was not stored\n";
        return 2;
    }
    std::cout << "IDSOM\tNR\tGRUPA\tTERMEN\tRAMASITA\tCURENT\tACCESORII\tDOCJUS\n";
    // Every line repeats the stored summons's NR, and TERMEN is a day number turned into a date
    // for printing.
    for (const enforcement::SomDetRow& l : issued->lines)
        std::cout << l.IDSOM << "\t" << issued->row.NR << "\t" << l.GRUPA.toStdString() << "\t"
                  << base::FormatDate(base::DateFromDayNumber(l.TERMEN)).toStdString() << "\t" << l.RAMASITA << "\t"
                  << l.CURENT << "\t" << l.ACCESORII << "\t" << l.DOCJUS.toStdString() << "\n";
    std::cout << "TOTAL\t" << issued->row.SUMA << "\n";
    return 0;
}

cli::Registrar summonsCommand({"summons", true, runSummons,
                               "--idgos N --user U [--date dd.MM.yyyy] [--rtf FILE]",
                               "issues a summons and its enforcement title; prints its lines and total"});

} // namespace
