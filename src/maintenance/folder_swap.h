// Replacing every file of the data folder by the files of another folder, as one step for everyone
// else: the restore and the new-year import both end this way.
#pragma once

#include "maintenance/archive.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace lirma::base {
struct Folders;
}
namespace lirma::storage {
class Database;
}

namespace lirma::maintenance {

struct SwapResult {
    enum Status { Swapped, InUse, Failed, RollbackFailed } status = Failed;
    QString error;
};

// Holding the data folder's lock exclusively: `keep` (DataBAK or a work folder) is emptied, every
// file of the data folder but the lock files (FolderFiles) is moved into it, and the `members` of
// `source` are copied in, each step checked. On a failure the copied files are removed and the
// moved ones put back before the lock is let go (RollbackFailed when even that failed: `keep`
// then holds what is missing).
SwapResult SwapFolderContents(storage::Database& db, const base::Folders& folders, const QString& source,
                              const QString& keep, const std::vector<ArchiveMember>& members);

// Every regular file of a folder but the lock files every process must find in place (the storage
// engine's lock and journal, the settings file's ".lock"), sorted by name.
QStringList FolderFiles(const QString& folder);

} // namespace lirma::maintenance
