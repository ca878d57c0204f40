/*
 * Decides whether closing the program may offer an automatic backup, and asks how to close: with a
 * backup, without one, or not at all. AskClose(true) puts up the three-way question, which only
 * makes sense when AutoBackupOffered returned true.
 */
#include "core/closing.h"

#include "platform/base/files.h"
#include "platform/interaction/interaction.h"

#include <QDir>
#include <QFileInfo>

namespace lirma::core {

bool AutoBackupOffered(const base::Folders& folders, const QString& backupFolder)
{
    // Only a local data folder with a non-blank backup folder qualifies, and that folder must also
    // exist as a directory.
    if (!folders.isLocal() || backupFolder.trimmed().isEmpty())
        return false;
    return QFileInfo(backupFolder).isDir();
}

CloseChoice AskClose(bool offerBackup)
{
    using namespace lirma::ui;
    if (offerBackup) {
        const int reply =
            ShowMessage(QStringLiteral("Salvare Automata"),
                        QStringLiteral("\rDoriti sa facem o copie la datele de azi?"), BtnDa | BtnNu, KindConfirmare);
        if (reply == ReplyDa)
            return CloseChoice::CloseAndBackup;
        if (reply == ReplyNu)
            return CloseChoice::Close;
        // Any reply other than ReplyDa or ReplyNu, such as dismissing the box, keeps the program
        // open.
        return CloseChoice::Stay;
    }
    return AskYes(QStringLiteral("Inchidere program"), QStringLiteral("\rDoriti sa inchideti programul?"))
               ? CloseChoice::Close
               : CloseChoice::Stay;
}

} // namespace lirma::core
