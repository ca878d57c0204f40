// One folder of tables: its tables, the undo log of the open transaction, and the commits. The
// pieces it is built on have their own files: the lock file and its byte locks (folder_lock.h),
// the version slots through which processes see each other's commits (version_slots.h), and the
// commit journal (commit_journal.h).
//
// Locking (byte locks on the lock file, per open file description):
//   PENDING  (byte 0) taken by a committer to keep new readers out while it waits;
//   RESERVED (byte 1) exclusive for the whole write transaction: one writer at a time;
//   SHARED   (byte 2) shared by readers during a statement, exclusive while files are written;
//   WAITING  (byte 3) shared by the writers waiting for RESERVED, so that they get their turn.
// A commit writes the previous bytes of everything it will touch into the journal, syncs
// it, writes the tables, syncs them, and deletes the journal: the deletion is the commit
// point. A journal found without a live writer is rolled back.
// No wait for a lock lasts longer than the lock wait: it then fails with LockTimeout naming the
// holder of the write lock, which each writer records in the lock file when it takes the lock.
#pragma once

#include "file_io.h"
#include "folder_lock.h"
#include "table_file.h"
#include "version_slots.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace lirma::storage {

class FolderStore {
public:
    FolderStore(std::filesystem::path folder, bool isPrivate);
    ~FolderStore();

    const std::filesystem::path& folder() const { return folder_; }
    // How long a lock wait may last before it fails with LockTimeout.
    void setLockWait(std::chrono::milliseconds wait) { lock_.setWait(wait); }
    bool isPrivate() const { return private_; }

    // Tables by lower-case SQL name. scan() reads the folder; it returns true when the
    // set of tables changed.
    std::map<std::string, std::unique_ptr<TableFile>>& tables() { return tables_; }
    bool scan();
    TableFile* find(const std::string& sqlName);
    std::map<std::string, std::string>& damaged() { return damaged_; } // name -> error
    // True once after the set of tables (or a layout) changed since the last call.
    bool takeCatalogChange()
    {
        bool c = catalogChanged_;
        catalogChanged_ = false;
        return c;
    }

    // Statement outside a write transaction.
    void lockShared();
    void unlockShared();
    // Write transaction.
    void beginWrite();
    void commit();
    void rollbackAll();
    bool writing() const { return writing_; }

    // Reads the version slots; invalidates the tables another process changed. Returns
    // true when tables were created or dropped elsewhere.
    bool refresh();

    // Undo log.
    struct Undo {
        TableFile* table;
        uint32_t recno;
        bool append;
        std::string before;
    };
    void logUndo(Undo u) { undo_.push_back(std::move(u)); }
    size_t mark() const { return undo_.size(); }
    void rollbackTo(size_t mark);
    void savepoint(int level);
    void release(int level);
    void rollbackToSavepoint(int level);

    // Structural changes (create, drop, pack, rewrite) under the exclusive lock.
    void createTableFile(const std::string& fileName, const std::vector<FieldDef>& fields);
    void dropTableFile(TableFile& t);
    void rewriteTable(TableFile& t, const std::vector<FieldDef>& newFields, bool dropDeleted);

    // Runs `replace` under the exclusive lock, then reads every table again and raises the version
    // of every table so that other processes read them again too.
    void replaceFiles(const std::function<void()>& replace);

    // Runs recovery of a journal left behind (the caller holds no lock).
    void recoverIfNeeded();

private:
    void commitChanges();
    bool journalExists() const;
    void rollbackJournal(); // needs the exclusive lock
    // Raises the version of each table. `changed[i]`, when given, lists the existing
    // records the commit rewrote in tables[i] (appended ones follow from the count): other
    // processes then re-read just those instead of the whole file.
    void bumpVersions(const std::vector<TableFile*>& tables, bool catalogChanged,
                      const std::vector<std::vector<uint32_t>>* changed = nullptr);
    bool patchFromLog(TableFile& t, uint64_t newVersion);
    void deleteMdx(const TableFile& t);
    template <class F> void exclusively(F&& f);

    std::filesystem::path folder_;
    bool private_;
    LockFile lock_;
    VersionSlots versions_;
    bool writing_ = false;
    // RESERVED, held for a write transaction (and by structural changes for their span).
    ByteLock reserved_;
    // SHARED, held by a statement outside a write transaction.
    ByteLock shared_;
    std::map<std::string, std::unique_ptr<TableFile>> tables_;
    std::map<std::string, std::string> damaged_;
    // Tables that left the folder stay alive until the SQL side has forgotten them.
    std::vector<std::unique_ptr<TableFile>> retired_;
    bool catalogChanged_ = false;
    std::vector<Undo> undo_;
    std::vector<std::pair<int, size_t>> savepoints_;
};

} // namespace lirma::storage
