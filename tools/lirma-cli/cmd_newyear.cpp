// newyear: the new year's database made from last year's data folder, as the import window does.
#include "commands.h"

#include "core/session.h"
#include "maintenance/new_year.h"
#include "office/startup_sequence.h"
#include "platform/storage/storage.h"

#include <QString>

#include <iostream>
#include <stdexcept>

namespace {

using namespace lirma;

// The steps run in this order: parse the options, prepare the new data folder the way the start-up
// does, require that it holds no taxpayer, import from the previous folder, and print the counts.
// It returns 2 when the import report is not ok, and 0 otherwise.
int runNewYear(cli::Context& ctx, const std::vector<std::string>& args)
{
    QString from;
    maintenance::NewYearOptions options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // A `--from` with no following value falls through to the last branch and is reported as
        // an unknown argument.
        if (a == "--from" && i + 1 < args.size())
            from = QString::fromStdString(args[++i]);
        else if (a == "--no-balances")
            options.balances = false;
        else if (a == "--no-levies")
            options.levies = false;
        else
            throw std::runtime_error("newyear: unknown argument " + a);
    }
    if (from.isEmpty())
        throw std::runtime_error("newyear: --from PREVDIR is required");

    // The new folder is prepared as the start-up prepares it; it must hold no taxpayer yet.
    {
        office::StartupSequence::Options startup;
        const QString folder = QString::fromStdString(ctx.dataFolder.string());
        // The data folder and the local data folder both point to the one folder given to the
        // command.
        startup.folders.data = startup.folders.localData = folder;
        startup.workstation = false;
        office::StartupSequence sequence(startup);
        sequence.run();
        const QStringList problems = sequence.report().problems();
        // Only the first problem found by the start-up is reported.
        if (!problems.isEmpty())
            throw std::runtime_error("newyear: init: " + problems.front().toStdString());
        // The import is allowed only into a folder with no taxpayer in it.
        if (!sequence.report().gospodarEmpty)
            throw std::runtime_error("newyear: the data folder already holds taxpayers");
    }

    core::Session& session = ctx.session();
    const maintenance::NewYearReport r = maintenance::NewYearImport(session, from, options);
    std::cout << "taxpayers\t" << r.taxpayers << "\n"
              << "carried rows\t" << r.carriedRows << "\n"
              << "created Pag8 rows\t" << r.createdPag8Rows << "\n"
              << "carried debts\t" << r.carriedDebts << "\n"
              << "applied purchases/sales\t" << r.appliedChanges << "\n"
              << "skipped purchases/sales\t" << r.skippedChanges << "\n"
              << "removed buildings\t" << r.removedBuildings << "\n"
              << "failed copies\t" << r.failedCopies.size() << "\n";
    // The failed copies are first counted above and then listed here, one per line.
    for (const QString& f : r.failedCopies)
        std::cout << "failed copy\t" << f.toStdString() << "\n";
    std::cout << "errors\t" << r.loggedErrors << "\t" << r.logFile.toStdString() << "\n";
    // All counts and the log file are printed before the exit status is decided, so even a failed
    // import shows what it did. A failure gives exit status 2 with the reason on stderr.
    if (!r.ok) {
        std::cerr << "newyear: " << r.error.toStdString() << "\n";
        return 2;
    }
    return 0;
}

cli::Registrar newYearCommand({"newyear", true, runNewYear, "--from PREVDIR [--no-balances] [--no-levies]",
                               "the new year's database from last year's data folder\n"
                               "(taxpayers, assets, settings, users, balances at 31 December)"});

} // namespace
