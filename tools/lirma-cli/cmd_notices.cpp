// notices: payment notices for one taxpayer or a village, registered and filled as the window does.
#include "commands.h"

#include "core/session.h"
#include "db/settings.h"
#include "enforcement/notices.h"
#include "platform/base/dates.h"

#include <QFile>
#include <QString>

#include <iostream>
#include <stdexcept>

namespace {

using namespace lirma;

// Checks the selection and the date, acts as the chosen user, runs the notice run, and prints one
// line per issued notice. It then copies the workbook to `--out` when that option is given. The
// exit status is 0 on full success, 2 when no notice was issued, and 1 when the workbook is
// missing or the run stopped part way.
int runNotices(cli::Context& ctx, const std::vector<std::string>& args)
{
    // --user is read by main for every command (ADMIN when not given).
    QString user = QString::fromStdString(ctx.user), out;
    QDate date;
    enforcement::NoticeRun run;
    // Every option here takes a value. A trailing option with nothing after it is refused,
    // whatever its name.
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (i + 1 >= args.size())
            throw std::runtime_error("notices: " + a + " needs a value");
        const QString value = QString::fromStdString(args[++i]);
        if (a == "--user") {
            user = value;
        } else if (a == "--idgos") {
            const auto id = db::parseWhole(value);
            if (!id)
                throw std::runtime_error("notices: --idgos must be a whole number");
            run.selection.idgos = *id;
        } else if (a == "--village") {
            run.selection.village = value;
        } else if (a == "--from") {
            run.selection.roleFrom = value;
        } else if (a == "--to") {
            run.selection.roleTo = value;
        } else if (a == "--date") {
            date = base::ParseDate(value);
            if (!date.isValid())
                throw std::runtime_error("notices: --date must be a date dd.MM.yyyy");
        } else if (a == "--out") {
            out = value;
        } else {
            throw std::runtime_error("notices: unknown argument " + a);
        }
    }
    // A run needs either one taxpayer given by `--idgos`, or a village.
    if (!run.selection.idgos && run.selection.village.isEmpty())
        throw std::runtime_error("notices: --idgos N or --village V is required");
    // Both role bounds are trimmed and passed through parseWhole before the session opens. Text
    // such as "12a" is refused, whichever bound it is in.
    for (const QString* bound : {&run.selection.roleFrom, &run.selection.roleTo})
        if (!db::parseWhole(bound->trimmed()))
            throw std::runtime_error("notices: --from and --to must be whole numbers");

    core::Session& session = ctx.session();
    // The session is opened first and then switched to the chosen user. A `--user` given in the
    // arguments replaces the one from the program's options.
    ctx.actAs(user.toStdString());
    // `--date` replaces the session's today. The notice date and the balance date both take the
    // resulting today, so they always match.
    if (date.isValid())
        session.setToday(date);
    run.date = session.today();
    run.balanceDate = run.date;

    const enforcement::NoticeRunResult r = enforcement::RunNotices(session, run);
    // No notice issued means the run failed. The error is printed when there is one; otherwise the
    // refusal is printed.
    if (r.issued.empty()) {
        std::cerr << "notices: " << (r.error.isEmpty() ? r.refusal : r.error).toStdString() << "\n";
        return 2;
    }
    std::cout << "IDINS\tNR\tDINDATA\tIDGOS\tROL\tNUMEP\tSUMA\n";
    for (const enforcement::IssuedNotice& n : r.issued)
        std::cout << n.row.IDINS << "\t" << n.row.NR << "\t" << base::FormatDate(n.row.DINDATA).toStdString() << "\t"
                  << n.row.IDGOS << "\t" << n.row.ROL.toStdString() << "\t" << n.row.NUMEP.toStdString() << "\t"
                  << n.row.SUMA << "\n";
    // When `--out` was asked for but no workbook was produced, the exit status is 1. The notices
    // have already been issued and printed at this point.
    if (!out.isEmpty() && r.workbook.isEmpty()) {
        std::cerr << "notices: the workbook was not written\n";
        return 1;
    }
    if (!out.isEmpty()) {
        // The old file is removed first because QFile::copy does not overwrite an existing
        // destination.
        QFile::remove(out);
        if (!QFile::copy(r.workbook, out))
            throw std::runtime_error("notices: cannot write " + out.toStdString());
    }
    // A non-empty error together with issued notices means the run stopped part way. The notices
    // and the workbook stay in place and the exit status is 1.
    if (!r.error.isEmpty()) {
        std::cerr << "notices: stopped after " << r.issued.size() << " notices: " << r.error.toStdString() << "\n";
        return 1;
    }
    return 0;
}

cli::Registrar noticesCommand(
    {"notices", true, runNotices,
     "--user U (--idgos N | --village V [--from ROL --to ROL]) [--date dd.MM.yyyy] [--out FILE]",
     "issues and registers payment notices; prints one line per notice and writes the workbook"});

} // namespace
