// The texts of the backup window, the restore and the automatic backup, each defined once.
#pragma once

#include "maintenance/archive.h"
#include "platform/base/edition.h"

#include <QString>

namespace lirma::maintenance::text {

// All the window's texts are returned as new strings on each call. Titles have no prefix, while
// most message bodies start with "\r" kept as part of the text.
inline QString FormCaption() { return QStringLiteral("Salvare - Restaurare"); }
inline QString SaveButton() { return QStringLiteral("Salveaza baza de date"); }
inline QString RestoreButton() { return QStringLiteral("Restaureaza baza de date"); }
inline QString RemoteButton() { return QStringLiteral("Copie / Recupereaza date la Distanta"); }

inline QString SaveDialogTitle() { return QStringLiteral("Unde salvam arhiva ?"); }
// The year is appended after a space; OpenDialogTitle(2024) gives "Indicati salvarea precedenta
// Taxa si Impozite 2024".
inline QString OpenDialogTitle(int fiscalYear)
{
    return QStringLiteral("Indicati salvarea precedenta Taxa si Impozite ") + QString::number(fiscalYear);
}
// "Arhiva taxe si impozite 2024 (*.l24)"
inline QString ArchiveFilter(int fiscalYear)
{
    // The extension comes from kArchiveExtension, so the filter follows the archive format's
    // extension.
    return QStringLiteral("Arhiva taxe si impozite ") + QString::number(fiscalYear) + QStringLiteral(" (*") +
           QString::fromLatin1(kArchiveExtension) + QStringLiteral(")");
}

inline QString SaveTitle() { return QStringLiteral("Salvare"); }
inline QString SaveDataTitle() { return QStringLiteral("Salvare date"); }
// It is used for BackupResult::NoWorkFolder. It differs from CannotWriteDiskRestore only in its
// second exclamation mark, which is why the two are kept as separate functions.
inline QString CannotWriteDisk() { return QStringLiteral("\rNu pot scrie pe harddisk!!"); }
inline QString CannotSaveHere() { return QStringLiteral("\rNu puteti salva aici!"); }
inline QString WarningTitle() { return QStringLiteral("Atentionare"); }
// The file name is inserted as given, between the question and the question mark, with no space
// before "?".
inline QString ReplaceArchive(const QString& file)
{
    return QStringLiteral("\rVreti sa inlocuiti salvarea ") + file + QStringLiteral("?");
}
inline QString PreparingData() { return QStringLiteral("Pregatesc datele..."); }
// The progress text shown while RunAutoBackup builds its archive.
inline QString SavingData() { return QStringLiteral("Salvez datele..."); }
inline QString InformationTitle() { return QStringLiteral("Informatie"); }
inline QString SaveDone() { return QStringLiteral("\rSalvare incheiata cu succes !"); }
// Not a text of the window's own: what the command line and the log say when a save failed.
inline QString SaveFailed() { return QStringLiteral("\rSalvarea a esuat!"); }
inline QString RemoteCopyTitle() { return QStringLiteral("Copie la Distanta"); }
inline QString SendToServer() { return QStringLiteral("\rDoriti sa transmiteti salvarea si pe Server?"); }

inline QString LoadTitle() { return QStringLiteral("Incarcare date"); }
// The "\r" characters inside the text split it into three lines.
inline QString LoadQuestion()
{
    return QStringLiteral("Prin preluarea datelor dintr-o salvare anterioara,\rse sterg datele curente si sunt "
                          "inlocuite cu cele din salvare!\rContinuam operatiunea?");
}
// The restore's text for RestoreResult::NoWorkFolder, with a single exclamation mark.
inline QString CannotWriteDiskRestore() { return QStringLiteral("\rNu pot scrie pe harddisk!"); }
inline QString Unpacking() { return QStringLiteral("Desfac baza de date..."); }
inline QString RestoreTitle() { return QStringLiteral("Restaurare date"); }
inline QString RestoreFailed() { return QStringLiteral("Restaurare esuata!"); }
// The two sentences are split by "\r\n", unlike the other texts, which use "\r" alone.
inline QString RestoreDone()
{
    return QStringLiteral("Restaurare incheiata cu succes !\r\nVa rog sa porniti programul din nou !");
}

// RunAutoBackup shows this title and AutoBackupError in one message box with only an OK button,
// for every failure of the automatic backup.
inline QString AutoBackupErrorTitle() { return QStringLiteral("Salvare automata"); }
inline QString AutoBackupError() { return QStringLiteral("\rEroare la salvare!"); }

} // namespace lirma::maintenance::text
