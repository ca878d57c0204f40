// annexes --folder DIR: writes the court-of-accounts annexes A8_ and A11_ into the report folder
// "RaportCC_" + year + "_" + today under DIR (an existing report folder gets only those two files
// replaced), and prints the two paths with their line counts.
#include "commands.h"
#include "list_support.h"

#include "core/session.h"
#include "lists/account_register.h"
#include "platform/base/dates.h"

#include <QDir>
#include <QFileInfo>

#include <iostream>
#include <stdexcept>

namespace {

using namespace lirma;

int runAnnexes(cli::Context& ctx, const std::vector<std::string>& args)
{
    QString folder;
    std::optional<QDate> today;
    for (size_t i = 0; i < args.size(); ++i) {
        if (i + 1 >= args.size())
            throw std::runtime_error("annexes: " + args[i] + " needs a value");
        if (args[i] == "--folder") {
            folder = QString::fromStdString(args[++i]);
        } else if (args[i] == "--date") {
            today = base::ParseDate(QString::fromStdString(args[++i]));
            if (!today->isValid())
                throw std::runtime_error("annexes: --date must be a date dd.MM.yyyy");
        } else {
            throw std::runtime_error("annexes: unknown argument " + args[i]);
        }
    }
    if (folder.isEmpty())
        throw std::runtime_error("annexes: --folder DIR is required");
    if (!QFileInfo(folder).isDir())
        throw std::runtime_error("annexes: no folder " + folder.toStdString());
    cli::PrivateListFolder work(ctx);
    core::Session& session = ctx.session();
    try {
        ctx.actAs(ctx.user);
    } catch (const std::exception&) {
        session.loadAdministratorValues(QString());
    }
    if (today)
        session.setToday(*today);
    // An existing report folder of today: its two annexes are replaced (the command line answers yes).
    const auto files = lists::WriteAnnexes(session, QFileInfo(folder).absoluteFilePath(), true);
    if (!files)
        throw std::runtime_error("annexes: the annexes were not written");
    std::cout << files->annex8.toStdString() << "\t" << files->lines8 << "\n"
              << files->annex11.toStdString() << "\t" << files->lines11 << "\n";
    return 0;
}

cli::Registrar annexesCommand({"annexes", true, runAnnexes, "--folder DIR [--date dd.MM.yyyy]",
                               "write the court-of-accounts annexes A8_ and A11_ under DIR"});

} // namespace
