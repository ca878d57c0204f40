// Saving the whole data folder into one archive and restoring it, as the backup window, the
// automatic backup at closing and the command line do it.
#pragma once

#include "maintenance/archive.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>

namespace lirma::base {
struct Folders;
}
namespace lirma::storage {
class Database;
}

namespace lirma::maintenance {

// The files of a data folder that an archive holds: every file with content except the index
// files (".mdx"), the storage engine's lock and journal, lock files (".lock") and the temporary
// files of replacements in progress. Sorted by name.
QStringList ArchivableFiles(const QString& folder);

// Program folder + "/DataBAK": where a restore keeps the files it replaced.
QString DataBakFolder(const base::Folders& folders);

// Deletes the content of a folder, leaving it empty. Acts only on the temporary folder, a folder
// inside it, or DataBAK; anything else (an empty path, a root, the data folder) is refused.
bool EmptyFolder(const base::Folders& folders, const QString& path);

struct BackupResult {
    enum Status {
        Saved,
        NoWorkFolder, // "Nu pot scrie pe harddisk!!"
        Failed,       // writing the archive failed; an earlier archive at the path is intact
    } status = Failed;
    QString error;
    std::vector<ArchiveMember> members;
    bool ok() const { return status == Saved; }
};

// "Create archive": a snapshot of the data folder is copied into a work folder while the
// storage's write lock is held (no commit lands half-way), the production-index flag of each
// table is cleared, and the archive is written beside `path` and renamed over it.
// `step` advances the progress once per member.
BackupResult CreateArchive(storage::Database& db, const base::Folders& folders, const QString& path,
                           const std::function<void()>& step = {});

struct RestoreResult {
    enum Status {
        Restored,
        BadArchive,    // damaged, hostile or unreadable: nothing changed
        NoWorkFolder,  // "Nu pot scrie pe harddisk!"
        InUse,         // another program instance has the data folder open, or its lock is held
        Failed,        // a step of the swap failed: the data folder was put back as it was
        RollbackFailed // ... and putting it back failed too: DataBAK holds the old files
    } status = Failed;
    QString error;
    std::vector<ArchiveMember> members;
    bool ok() const { return status == Restored; }
};

// "Restaureaza": the archive is extracted and checked whole into a work folder; then, holding the
// data folder's lock exclusively, DataBAK is emptied, every file of the data folder is moved into
// it and every extracted file copied in, each step checked. On any failure the copied files are
// removed and the DataBAK files moved back.
RestoreResult RestoreArchive(storage::Database& db, const base::Folders& folders, const QString& archive,
                             const std::function<void()>& step = {});

// Whether another copy of the program runs in this program folder (its single-instance lock file
// is held by a live process).
bool OtherInstanceRunning(const QString& programFolder);

// The automatic backup after the main window closed: the archive is built into a temporary file
// ("TmpSv" + n + ".sav") and moved to AutoBackupName in `backupFolder` (made when missing), never
// over an earlier backup. On failure the user is told "Salvare automata" / "Eroare la salvare!".
// Returns the archive made, "" on failure.
QString RunAutoBackup(storage::Database& db, const base::Folders& folders, const QString& backupFolder,
                      const QDate& today);

// The automatic backup's archive name: folder + "/" + ddMMyyyy + "_" + n + ".l24" with the first
// n = 0, 1, 2, ... for which no file exists.
QString AutoBackupName(const QString& folder, const QDate& day);

} // namespace lirma::maintenance
