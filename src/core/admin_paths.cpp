/*
 * Lets the administrator choose or clear three folders. The server data folder and the backup
 * folder are stored as registry values; the agricultural register folder is stored in the shared
 * settings file. Each Choose/Off method reads the stored value, asks or checks, writes, and tells
 * the user the result in a message. It then returns an Outcome, so the window only has to go on or
 * close.
 */
#include "core/admin_paths.h"

#include "core/admin_texts.h"
#include "db/data_folder.h"
#include "platform/interaction/interaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace lirma::core {

namespace {

namespace keys = db::keys;
using namespace ui;

// Registry value names; server() and backups() read them, and clearing writes an empty value under
// the same name.
const QString kServer = QStringLiteral("SERVER");
const QString kBackups = QStringLiteral("CALESALVARI");

// An empty stored path shows as the "no path" text instead of a blank label.
QString labelOf(const QString& path) { return path.isEmpty() ? admintext::NoPath() : path; }

// The folder dialog starts at the current path when it exists.
QString startOf(const QString& path) { return !path.isEmpty() && QFileInfo(path).isDir() ? path : QString(); }

// Strips every trailing separator but never the last character, so "D:\Date\\" becomes "D:\Date"
// and a lone "/" stays as it is.
QString withoutTrailingSeparator(QString folder)
{
    while (folder.size() > 1 && (folder.endsWith(u'\\') || folder.endsWith(u'/')))
        folder.chop(1);
    return folder;
}

// Matches file names only, not subfolders, and ignores case, so "RA2020.SET" matches "Ra2020.set".
bool containsFile(const QString& folder, const QString& file)
{
    const QString wanted = file.toLower();
    for (const QString& name : QDir(folder).entryList(QDir::Files))
        if (name.toLower() == wanted)
            return true;
    return false;
}

// Writability is proven by creating test.txt, writing 4 bytes and deleting it. The result is true
// only if the write was complete and the removal succeeded. A test.txt already in the folder is
// truncated and then removed.
bool canWriteIn(const QString& folder)
{
    QFile probe(QDir(folder).filePath(QStringLiteral("test.txt")));
    if (!probe.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const bool written = probe.write("test") == 4;
    probe.close();
    return probe.remove() && written;
}

} // namespace

AdminPaths::AdminPaths(db::Settings& settings, base::Folders folders, registry::Registry registry)
    : settings_(settings), folders_(std::move(folders)), registry_(registry)
{}

QString AdminPaths::server() const { return registry_.read(kServer); }
QString AdminPaths::backups() const { return registry_.read(kBackups); }
QString AdminPaths::agriculturalRegister() const { return settings_.read(keys::CALERA2020); }
QString AdminPaths::serverLabel() const { return labelOf(server()); }
QString AdminPaths::backupsLabel() const { return labelOf(backups()); }
QString AdminPaths::agriculturalRegisterLabel() const { return labelOf(agriculturalRegister()); }

// Shared by the server and backup paths. On failure it names the registry value in an error
// message, and the caller then returns Nothing.
bool AdminPaths::writeRegistry(const QString& name, const QString& value, const QString& title)
{
    if (registry_.write(name, value))
        return true;
    ShowMessage(title, admintext::PathNotStoredText(name), BtnOk, KindEroare);
    return false;
}

AdminPaths::Outcome AdminPaths::ChooseServer()
{
    // An empty result means the dialog was cancelled.
    QString folder = interaction().chooseFolder(admintext::ServerFolderCaption(), startOf(server()));
    if (folder.isEmpty())
        return Outcome::Nothing;
    folder = withoutTrailingSeparator(folder);
    // A non-empty text from CheckServerFolder means the folder failed the check; the message only
    // names the folder.
    if (!db::CheckServerFolder(folder).isEmpty()) {
        ShowMessage(admintext::ServerErrorTitle(), admintext::ServerErrorText(folder), BtnOk, KindEroare);
        return Outcome::Nothing;
    }
    if (!writeRegistry(kServer, folder, admintext::ServerErrorTitle()))
        return Outcome::Nothing;
    ShowMessage(admintext::ServerConnectedTitle(), admintext::ServerConnectedText(), BtnOk, KindInformatie);
    // The data folder changed, so the window must close and the program end rather than go on with
    // the old database.
    return Outcome::EndProgram;
}

AdminPaths::Outcome AdminPaths::ServerOff(QWidget* anchor)
{
    // Whatever the label shows, a stored value is what the next start would use.
    if (server().isEmpty()) {
        ShowProblem(admintext::NothingToClear(), anchor);
        return Outcome::Nothing;
    }
    // Nothing is cleared unless the user answers yes.
    if (!AskYes(admintext::ServerOffTitle(), admintext::ServerOffQuestion()))
        return Outcome::Nothing;
    if (!writeRegistry(kServer, QString(), admintext::ServerOffTitle()))
        return Outcome::Nothing;
    ShowMessage(admintext::ServerOffDoneTitle(), admintext::ServerOffDoneText(), BtnOk, KindInformatie);
    return Outcome::EndProgram;
}

AdminPaths::Outcome AdminPaths::ChooseBackups()
{
    // Backups may only be set where the data folder is the local one.
    if (!folders_.isLocal()) {
        ShowMessage(admintext::AutoBackupTitle(), admintext::OnlyServerBackups(), BtnOk, KindEroare);
        return Outcome::Nothing;
    }
    const QString folder = interaction().chooseFolder(admintext::BackupFolderCaption(), startOf(backups()));
    if (folder.isEmpty())
        return Outcome::Nothing;
    // Probed before storing, so a folder the workstation cannot write to is never kept.
    if (!canWriteIn(folder)) {
        ShowMessage(admintext::BackupWriteTitle(), admintext::BackupWriteError(folder), BtnOk, KindEroare);
        return Outcome::Nothing;
    }
    if (!writeRegistry(kBackups, folder, admintext::BackupWriteTitle()))
        return Outcome::Nothing;
    ShowMessage(admintext::BackupSetTitle(), admintext::BackupSetText(folder), BtnOk, KindInformatie);
    return Outcome::Changed;
}

AdminPaths::Outcome AdminPaths::BackupsOff(QWidget* anchor)
{
    if (backups().isEmpty()) {
        ShowProblem(admintext::NothingToClear(), anchor);
        return Outcome::Nothing;
    }
    if (!AskYes(admintext::BackupOffTitle(), admintext::BackupOffQuestion()))
        return Outcome::Nothing;
    if (!writeRegistry(kBackups, QString(), admintext::BackupOffTitle()))
        return Outcome::Nothing;
    ShowMessage(admintext::AutoBackupTitle(), admintext::BackupOffDone(), BtnOk, KindInformatie);
    return Outcome::Changed;
}

AdminPaths::Outcome AdminPaths::ChooseAgriculturalRegister()
{
    const QString folder = interaction().chooseFolder(admintext::RaFolderCaption(), startOf(agriculturalRegister()));
    if (folder.isEmpty())
        return Outcome::Nothing;
    // The folder counts as the register's data folder only if it holds the marker file, found
    // without regard to case.
    if (!containsFile(folder, admintext::RaMarkerFile())) {
        ShowMessage(admintext::RaErrorTitle(), admintext::RaErrorText(), BtnOk, KindEroare);
        return Outcome::Nothing;
    }
    // Shared settings failures report the settings object's own error text, not the key name.
    if (!settings_.write(keys::CALERA2020, folder)) {
        ShowMessage(admintext::RaErrorTitle(), admintext::PathNotStoredText(settings_.errorString()), BtnOk,
                    KindEroare);
        return Outcome::Nothing;
    }
    // Unlike the other operations, success here shows no confirmation message.
    return Outcome::Changed;
}

AdminPaths::Outcome AdminPaths::AgriculturalRegisterOff(QWidget* anchor)
{
    if (agriculturalRegister().isEmpty()) {
        ShowProblem(admintext::NothingToClear(), anchor);
        return Outcome::Nothing;
    }
    if (!AskYes(admintext::RaOffTitle(), admintext::RaOffQuestion()))
        return Outcome::Nothing;
    if (!settings_.write(keys::CALERA2020, QString())) {
        ShowMessage(admintext::RaOffTitle(), admintext::PathNotStoredText(settings_.errorString()), BtnOk, KindEroare);
        return Outcome::Nothing;
    }
    ShowMessage(admintext::RaOffDoneTitle(), admintext::RaOffDoneText(), BtnOk, KindInformatie);
    return Outcome::Changed;
}

} // namespace lirma::core
