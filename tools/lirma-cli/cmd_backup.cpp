// backup / restore: the archive of the data folder, as the backup window makes and restores it.
#include "commands.h"

#include "core/session.h"
#include "maintenance/backup.h"
#include "maintenance/backup_texts.h"

#include <QString>

#include <iostream>
#include <stdexcept>

namespace {

using namespace lirma;

// Arguments must come as pairs of `name` and a value, and each pair overwrites the last, so
// {"--out","a","--out","b"} gives "b". Any other argument, or a trailing name with no value,
// throws. An empty or absent value throws "name FILE is required".
QString option(const std::vector<std::string>& args, const std::string& name, const char* command)
{
    QString value;
    for (size_t i = 0; i < args.size(); ++i) {
        if (i + 1 >= args.size())
            throw std::runtime_error(std::string(command) + ": " + args[i] + " needs a value");
        if (args[i] != name)
            throw std::runtime_error(std::string(command) + ": unknown argument " + args[i]);
        value = QString::fromStdString(args[++i]);
    }
    if (value.isEmpty())
        throw std::runtime_error(std::string(command) + ": " + name + " FILE is required");
    return value;
}

void printMembers(const std::vector<maintenance::ArchiveMember>& members)
{
    // One line per member: the name, a tab, the size.
    for (const auto& m : members)
        std::cout << m.name.toStdString() << "\t" << m.size << "\n";
}

int runBackup(cli::Context& ctx, const std::vector<std::string>& args)
{
    const QString out = option(args, "--out", "backup");
    core::Session& session = ctx.session();
    const maintenance::BackupResult r =
        maintenance::CreateArchive(session.database(), session.folders(), out);
    // On failure the save-failed text and the error go to stderr with exit 1, and nothing is
    // listed.
    if (!r.ok()) {
        std::cerr << "backup: " << maintenance::text::SaveFailed().trimmed().toStdString() << ": "
                  << r.error.toStdString() << "\n";
        return 1;
    }
    printMembers(r.members);
    return 0;
}

int runRestore(cli::Context& ctx, const std::vector<std::string>& args)
{
    const QString archive = option(args, "--archive", "restore");
    core::Session& session = ctx.session();
    // A restore is refused with exit 1 while another instance runs from the program folder, before
    // the archive is touched.
    if (maintenance::OtherInstanceRunning(session.folders().program)) {
        std::cerr << maintenance::text::RestoreFailed().toStdString()
                  << " (programul ruleaza si foloseste baza de date)\n";
        return 1;
    }
    const maintenance::RestoreResult r =
        maintenance::RestoreArchive(session.database(), session.folders(), archive);
    if (!r.ok()) {
        std::cerr << maintenance::text::RestoreFailed().toStdString();
        // The error is added in parentheses only when it is not empty.
        if (!r.error.isEmpty())
            std::cerr << " (" << r.error.toStdString() << ")";
        std::cerr << "\n";
        // InUse exits with 1, the same code as another running instance; every other failure exits
        // with 2.
        return r.status == maintenance::RestoreResult::InUse ? 1 : 2;
    }
    printMembers(r.members);
    return 0;
}

cli::Registrar backupCommand({"backup", true, runBackup, "--out FILE",
                              "the archive of the data folder (one line per member: name, size)"});
cli::Registrar restoreCommand({"restore", true, runRestore, "--archive FILE",
                               "replaces the data folder with the archive's files (the old ones go to DataBAK)"});

} // namespace
