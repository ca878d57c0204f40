// assess: the yearly debts of one taxpayer (--idgos N) or of the whole register, as the two
// commands of the register window run them, recorded under the user of --user (ADMIN).
#include "commands.h"

#include "assessment/assessment_texts.h"
#include "assessment/yearly_debts.h"
#include "core/activity_log.h"
#include "core/session.h"
#include "platform/storage/storage.h"

#include <charconv>
#include <iostream>
#include <stdexcept>

using namespace lirma;

namespace {

// Writes one stderr line per refused taxpayer: the IDGOS, a tab, then the reason trimmed with
// carriage returns turned into spaces; other line breaks in the reason are left as they are.
void printRefusal(const assessment::Refusal& r)
{
    QString reason = r.reason;
    reason.replace(QLatin1Char('\r'), QLatin1Char(' '));
    std::cerr << r.idgos << "\t" << reason.trimmed().toStdString() << "\n";
}

// Only "--idgos N" is accepted. Any other argument, or "--idgos" with no value after it, throws.
// Without it the whole register is assessed.
int runAssess(cli::Context& ctx, const std::vector<std::string>& args)
{
    std::optional<int64_t> idgos;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--idgos" && i + 1 < args.size()) {
            int64_t n = 0;
            const std::string& t = args[++i];
            const auto res = std::from_chars(t.data(), t.data() + t.size(), n);
            // from_chars must use up the whole text, so "12a" is refused: parsing stops at 'a'.
            if (res.ec != std::errc() || res.ptr != t.data() + t.size())
                throw std::runtime_error("assess: --idgos expects a whole number, not '" + t + "'");
            idgos = n;
        } else {
            throw std::runtime_error("assess: unexpected argument '" + args[i] + "'");
        }
    }

    core::Session& session = ctx.session();
    core::CurrentUserInfo actor;
    // The user name is trimmed and upper-cased, so " admin " becomes "ADMIN". It is set before the
    // administrator values are loaded for that name.
    actor.name = QString::fromStdString(ctx.user).trimmed().toUpper();
    session.setUser(actor);
    session.loadAdministratorValues(actor.name);
    storage::Database& db = session.database();
    core::ActivityLog& log = session.log();

    // The assessment settings come from the administrator values just loaded, so this has to
    // follow loadAdministratorValues.
    assessment::YearlyDebts debts(db, session.counters(),
                                  assessment::AssessmentSettings::Load(session.admin(), session.settings()),
                                  session.fiscalYear());
    namespace text = assessment::text;
    if (idgos) {
        // This confirms the taxpayer exists before assessing. The first row's ROL, trimmed, names
        // the log entry.
        const storage::ResultSet found = db.query("SELECT ROL FROM Gospodar WHERE IDGOS = ?", {*idgos});
        if (found.empty())
            throw std::runtime_error("assess: no taxpayer with IDGOS " + std::to_string(*idgos));
        const std::optional<assessment::Refusal> refusal = debts.AssessTaxpayer(*idgos);
        // A refusal goes to stderr and is not logged; only an accepted assessment is recorded.
        if (refusal)
            printRefusal(*refusal);
        else
            log.LogAction(QString::fromStdString(found.rows[0][0].toText()).trimmed(), text::AddedOneAction());
        // The summary counts either one accepted or one refused, and the exit code is 2 on a
        // refusal.
        std::cout << text::AddedAll(refusal ? 0 : 1, refusal ? 1 : 0).trimmed().toStdString() << "\n";
        return refusal ? 2 : 0;
    }

    std::vector<int64_t> ids;
    // The whole register, in ascending IDGOS order.
    for (const auto& row : db.query("SELECT IDGOS FROM Gospodar ORDER BY IDGOS").rows)
        ids.push_back(row[0].toInt());
    const assessment::YearlyDebts::RunResult result = debts.AssessAll(ids);
    for (const assessment::Refusal& r : result.refusals)
        printRefusal(r);
    // The summary is logged and printed before the error check, so the counts still appear when
    // the run stops with an error. That error throws; otherwise the exit code is 2 if anything was
    // rejected.
    log.LogAction(QString(), text::AddedAllAction(result.accepted));
    std::cout << text::AddedAll(result.accepted, result.rejected).trimmed().toStdString() << "\n";
    if (!result.error.isEmpty())
        throw std::runtime_error("assess: " + result.error.toStdString());
    return result.rejected > 0 ? 2 : 0;
}

cli::Registrar assessCommand({"assess", true, runAssess, "[--idgos N]",
                              "yearly debts of one taxpayer or of the whole register\n"
                              "(refused ones on stderr, exit 2 when there are any)"});

} // namespace
