// demo: prepares the data folder as init does and fills it with a demo commune of N taxpayers,
// made through the system's own operations; the same seed gives the same commune.
#include "commands.h"

#include "office/startup_sequence.h"
#include "demo/demo_commune.h"
#include "platform/storage/bulk_writing.h"

#include <QString>

#include <charconv>
#include <iostream>
#include <stdexcept>

namespace {

int64_t wholeArg(const std::string& option, const std::string& text)
{
    int64_t n = 0;
    const auto res = std::from_chars(text.data(), text.data() + text.size(), n);
    if (res.ec != std::errc() || res.ptr != text.data() + text.size() || n < 0)
        throw std::runtime_error("demo: " + option + " expects a whole number, not '" + text + "'");
    return n;
}

int runDemo(cli::Context& ctx, const std::vector<std::string>& args)
{
    lirma::demo::DemoOptions options;
    bool haveCount = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (i + 1 >= args.size())
            throw std::runtime_error("demo: " + a + " needs a value");
        if (a == "--taxpayers") {
            options.taxpayers = int(std::min<int64_t>(wholeArg(a, args[++i]), 1000000));
            haveCount = true;
        } else if (a == "--seed") {
            options.seed = uint64_t(wholeArg(a, args[++i]));
        } else {
            throw std::runtime_error("demo: unknown argument " + a);
        }
    }
    // --year Y (read by main for every command): the commune's fiscal year.
    options.fiscalYear = ctx.year;
    if (!haveCount || options.taxpayers < 1)
        throw std::runtime_error("demo: --taxpayers N (at least 1) is required");

    const QString folder = QString::fromStdString(ctx.dataFolder.string());
    {
        lirma::office::StartupSequence::Options startup;
        startup.folders.data = startup.folders.localData = folder;
        startup.workstation = false;
        lirma::office::StartupSequence sequence(startup);
        sequence.run();
        const QStringList problems = sequence.report().problems();
        if (!problems.isEmpty())
            throw std::runtime_error("demo: init: " + problems.front().toStdString());
        if (!sequence.report().gospodarEmpty)
            throw std::runtime_error("demo: the data folder already holds taxpayers");
        // The commune is made on the session's day.
        options.today = sequence.session().today();
    }
    const bool verbose = options.taxpayers >= 1000;
    if (verbose)
        options.progress = [](const QString& line) { std::cerr << "demo: " << line.toStdString() << std::endl; };
    // A half-made commune is of no use, so the run does not wait for the disk at every commit;
    // the file system is synced once at the end.
    lirma::storage::setBulkWriting(true);
    const lirma::demo::DemoSummary s = lirma::demo::BuildDemoCommune(folder, options);
    lirma::storage::setBulkWriting(false);
    std::cout << "taxpayers\t" << s.taxpayers << "\n"
              << "legal persons\t" << s.legalPersons << "\n"
              << "buildings\t" << s.buildings << "\n"
              << "levies\t" << s.levies << "\n"
              << "debits\t" << s.debits << "\n"
              << "assessed\t" << s.assessed << "\n"
              << "refused\t" << s.refused << "\n"
              << "payments\t" << s.payments << "\n"
              << "receipts\t" << s.receipts << "\n"
              << "refused payments\t" << s.refusedPayments << "\n"
              << "cancellations\t" << s.cancellations << "\n"
              << "cash operations\t" << s.cashOperations << "\n";
    for (const auto& u : lirma::demo::DemoUsers())
        std::cout << "user\t" << u.name.toStdString() << "\t" << u.password.toStdString() << "\t"
                  << u.rank.toStdString() << "\n";
    return 0;
}

cli::Registrar demoCommand({"demo", true, runDemo, "--taxpayers N [--seed S] [--year Y]",
                            "fill an empty data folder with a demo commune"});

} // namespace
