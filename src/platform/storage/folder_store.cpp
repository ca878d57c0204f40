/*
 * Keeps the tables of one folder in memory, coordinates processes through byte locks on the shared
 * lock file, and commits write transactions through a journal. The constructor rolls back any
 * journal left behind and then scans the folder. A statement runs between lockShared and
 * unlockShared. A write runs from beginWrite through logUndo entries to commit or rollbackAll, and
 * commitChanges journals the committed bytes, writes the records and headers, raises the version
 * slots and removes the journal. refresh reads the version slots so that tables changed by another
 * process are patched or read again, and structural changes run inside exclusively.
 */
#include "folder_store.h"

#include "commit_journal.h"
#include "fault.h"

#include "platform/base/file_lock.h"

#include <algorithm>
#include <exception>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace lirma::storage {
namespace {

// Lowers each byte as ASCII, so that table keys and extensions compare without regard to case.
std::string lower(std::string s)
{
    for (auto& c : s)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// True when packing would write the file back as it is: no deleted record, the header packing
// writes (but for the date of the last change), and nothing after the records but the
// end-of-file mark. Such a table is left alone: copying it would only cost time.
bool alreadyPacked(const TableFile& t, const std::string& header)
{
    // Example: a 97-byte header and 10 records of 20 bytes give dataEnd 297, so the file must be
    // exactly 298 bytes, the last being the end-of-file mark.
    const uint64_t dataEnd = uint64_t(t.headerLength()) + uint64_t(t.count()) * t.recordLength();
    if (t.diskSize() != dataEnd + 1 || header.size() != t.headerLength())
        return false;
    for (uint32_t r = 1; r <= t.count(); ++r)
        if (t.deleted(r))
            return false;
    std::string expected = header;
    // The comparison skips bytes 1 to 3, which stampHeader fills with the date, and checks byte 0
    // and everything from byte 4 on.
    stampHeader(reinterpret_cast<unsigned char*>(expected.data()), t.count());
    const std::string& bytes = t.bytes();
    if (bytes[0] != expected[0] || bytes.compare(4, expected.size() - 4, expected, 4) != 0)
        return false;
    char last = 0;
    // The mark is read from the disk rather than from memory, with a single pread at dataEnd; a
    // short read counts as not packed.
    io::File f(t.path(), O_RDONLY);
    return ::pread(f.fd(), &last, 1, off_t(dataEnd)) == 1 && last == char(kEndOfFile);
}

} // namespace

bool IsEngineFile(std::string_view fileName)
{
    // Matches the lock file and the journal case-insensitively, so that callers can tell them
    // apart from data files.
    std::string name = lower(std::string(fileName));
    return name == kLockFileName || name == kJournalFileName;
}

void FolderStore::replaceFiles(const std::function<void()>& replace)
{
    // The undo log points into the tables, which are all retired below, so an open transaction
    // would be left pointing at retired tables.
    if (writing_)
        throw StorageError("files cannot be replaced inside a transaction");
    exclusively([&] {
        // A failure of `replace` is held back so that the tables are still read again and the
        // versions still raised; only then is it rethrown.
        std::exception_ptr failure;
        try {
            replace();
        } catch (...) {
            failure = std::current_exception();
        }
        // Every table as it is now on disk, here and, through the raised versions, elsewhere.
        for (auto& [key, t] : tables_)
            t->invalidate();
        // Every table moves to retired_ rather than being destroyed, so pointers still held by the
        // SQL side stay valid, and scan then builds each table anew.
        for (auto it = tables_.begin(); it != tables_.end();) {
            retired_.push_back(std::move(it->second));
            it = tables_.erase(it);
        }
        catalogChanged_ = true;
        scan();
        std::vector<TableFile*> all;
        for (auto& [key, t] : tables_)
            all.push_back(t.get());
        // The catalog flag is raised so that other processes rescan the folder as well as reading
        // their tables again.
        bumpVersions(all, true);
        if (failure)
            std::rethrow_exception(failure);
    });
}

FolderStore::FolderStore(std::filesystem::path folder, bool isPrivate)
    : folder_(std::move(folder)), private_(isPrivate)
{
    lock_.setWait(base::kDefaultLockWait);
    std::error_code ec;
    if (!std::filesystem::is_directory(folder_, ec))
        throw StorageError("data folder " + folder_.string() + " does not exist");
    if (!private_) {
        lock_.open(folder_);
        versions_.attach(lock_.fd(), folder_);
    }
    // Recovery comes before the scan, so that the headers are read from rolled-back files.
    recoverIfNeeded();
    scan();
}

FolderStore::~FolderStore() = default;

// ---- tables -------------------------------------------------------------------------

bool FolderStore::scan()
{
    // Keyed by the lower-case stem, so "Orders.DBF" and "orders.dbf" both map to "orders".
    std::map<std::string, std::filesystem::path> found;
    std::error_code ec;
    for (auto& e : std::filesystem::directory_iterator(folder_, ec)) {
        if (!e.is_regular_file(ec))
            continue;
        auto p = e.path();
        if (lower(p.extension().string()) != ".dbf")
            continue;
        std::string stem = p.stem().string();
        found.emplace(lower(stem), p); // two files differing only in case: the first wins
    }
    bool changed = false;
    for (auto it = tables_.begin(); it != tables_.end();) {
        auto f = found.find(it->first);
        // A table is retired when its file is gone or now has another path, for instance a
        // different case; a dirty table stays so that its uncommitted changes are not lost.
        if (f == found.end() || f->second != it->second->path()) {
            if (it->second->dirty()) {
                ++it;
                continue;
            }
            retired_.push_back(std::move(it->second));
            it = tables_.erase(it);
            changed = true;
        } else {
            ++it;
        }
    }
    // Tables whose header cannot be read go here with their error instead of into tables_, so
    // every scan tries them again.
    std::map<std::string, std::string> damaged;
    for (auto& [key, path] : found) {
        if (tables_.count(key))
            continue;
        auto t = std::make_unique<TableFile>(*this, path, path.stem().string());
        try {
            t->readHeader();
        } catch (const StorageError& e) {
            damaged[key] = e.what();
            continue;
        }
        // Starting from the current slot value keeps the next refresh from invalidating a table
        // that was just read.
        t->versionSeen = versions_.value(t->fileKey());
        tables_.emplace(key, std::move(t));
        changed = true;
    }
    // A change in which tables are damaged also counts as a change of the catalog.
    if (damaged != damaged_)
        changed = true;
    damaged_ = std::move(damaged);
    if (changed)
        catalogChanged_ = true;
    return changed;
}

TableFile* FolderStore::find(const std::string& sqlName)
{
    auto it = tables_.find(lower(sqlName));
    // Returns null for an unknown name.
    return it == tables_.end() ? nullptr : it->second.get();
}

// ---- locks --------------------------------------------------------------------------

bool FolderStore::journalExists() const
{
    return CommitJournal(folder_).exists();
}

void FolderStore::lockShared()
{
    if (private_)
        return;
    for (;;) {
        // A committer holds PENDING exclusively while it waits for readers to leave, so a new
        // reader blocks here; PENDING is dropped as soon as SHARED is held.
        ByteLock pending(lock_, kPending, false);
        ByteLock shared(lock_, kShared, false);
        pending.release();
        if (!journalExists()) {
            shared_ = std::move(shared);
            break;
        }
        // A writer died during its commit: roll its journal back first.
        shared.release();
        recoverIfNeeded();
    }
    try {
        if (refresh())
            scan();
    } catch (...) {
        // Releases SHARED on a failed refresh, so that a throwing statement leaves no lock behind.
        shared_.release();
        throw;
    }
}

void FolderStore::unlockShared()
{
    if (private_)
        return;
    shared_.release();
}

void FolderStore::recoverIfNeeded()
{
    if (!journalExists())
        return;
    if (private_) {
        rollbackJournal();
        return;
    }
    // RESERVED is taken only when the store does not hold it already, so the release of this local
    // lock at scope end cannot drop the byte that reserved_ still counts as held.
    ByteLock reserved;
    if (!reserved_.held())
        reserved = ByteLock(lock_, kReserved, true);
    ExclusiveLock exclusive(lock_);
    // Checked again under the lock, since another process may have rolled the journal back while
    // this one waited.
    if (journalExists())
        rollbackJournal();
}

template <class F> void FolderStore::exclusively(F&& f)
{
    if (private_) {
        f();
        return;
    }
    // A call nested in a write transaction keeps RESERVED afterwards; the lock is released on both
    // paths only when this call took it.
    const bool hadReserved = reserved_.held();
    if (!hadReserved)
        reserved_ = ByteLock(lock_, kReserved, true);
    try {
        // The exclusive lock ends with the try block, so SHARED and PENDING are released before
        // RESERVED.
        ExclusiveLock exclusive(lock_);
        if (journalExists())
            rollbackJournal();
        // The refresh lets `f` see the tables as other processes last committed them.
        if (refresh())
            scan();
        f();
    } catch (...) {
        if (!hadReserved)
            reserved_.release();
        throw;
    }
    if (!hadReserved)
        reserved_.release();
}

// ---- versions -----------------------------------------------------------------------

bool FolderStore::refresh()
{
    if (private_)
        return false;
    // Returns early when the slots on disk are unchanged, so most statements skip reading them.
    if (!versions_.changedOnDisk())
        return false;
    const uint64_t oldCatalog = versions_.catalog();
    versions_.read();
    for (auto& [name, t] : tables_) {
        uint64_t v = versions_.value(t->fileKey());
        // Dirty tables are left alone. A clean table whose version moved forward, and which is
        // loaded, first tries to re-read only the changed records.
        if (v != t->versionSeen && !t->dirty()) {
            if (t->loaded() && v > t->versionSeen && patchFromLog(*t, v)) {
                t->versionSeen = v;
                continue;
            }
            // Otherwise the whole table is dropped and its header is read again, and a change in
            // the fields marks the catalog.
            t->invalidate();
            t->versionSeen = v;
            try {
                auto before = t->fields();
                t->readHeader(); // the layout may have changed (pack, widen)
                if (!(before == t->fields()))
                    catalogChanged_ = true;
            } catch (const StorageError&) {
                // Reported when the table is next used.
            }
        }
    }
    // A change in the catalog counter means that tables were created or dropped elsewhere.
    return oldCatalog != versions_.catalog();
}

bool FolderStore::patchFromLog(TableFile& t, uint64_t newVersion)
{
    std::vector<uint32_t> recnos;
    // Returns false when changesBetween yields no list of records, or when applying the list
    // fails; the caller then drops the whole table.
    if (!versions_.changesBetween(t.fileKey(), t.versionSeen, newVersion, recnos))
        return false;
    try {
        return t.applyRemoteChanges(recnos);
    } catch (const StorageError&) {
        return false;
    }
}

void FolderStore::bumpVersions(const std::vector<TableFile*>& tables, bool catalogChanged,
                               const std::vector<std::vector<uint32_t>>* changed)
{
    if (private_)
        return;
    std::vector<VersionSlots::Bump> bumps;
    bumps.reserve(tables.size());
    // There is one Bump per table, carrying its key, its record count and, when given, the records
    // it rewrote at the same index.
    for (size_t i = 0; i < tables.size(); ++i)
        bumps.push_back({tables[i]->fileKey(), tables[i]->count(), changed ? &(*changed)[i] : nullptr});
    const std::vector<uint64_t> versions = versions_.bump(bumps, catalogChanged);
    // A zero in the result means that no new version was given. Each other value becomes
    // versionSeen, so this process's own refresh does not read its own commit again.
    for (size_t i = 0; i < tables.size(); ++i)
        if (versions[i])
            tables[i]->versionSeen = versions[i];
}

// ---- transactions -------------------------------------------------------------------

void FolderStore::beginWrite()
{
    if (writing_)
        throw StorageError("a transaction is already open");
    if (!private_) {
        // RESERVED is held for the whole transaction, so there is only one writer in the folder at
        // a time.
        reserved_ = ByteLock(lock_, kReserved, true);
        try {
            // The exclusive lock is taken only when a journal is present, which is the only case
            // that needs it.
            if (journalExists()) {
                ExclusiveLock exclusive(lock_);
                if (journalExists())
                    rollbackJournal();
            }
            // Refreshing after RESERVED is held means the transaction starts from what other
            // processes last committed, and none can commit meanwhile.
            if (refresh())
                scan();
        } catch (...) {
            reserved_.release();
            throw;
        }
    }
    writing_ = true;
    undo_.clear();
    savepoints_.clear();
}

void FolderStore::rollbackTo(size_t mark)
{
    // Undoes the newest entries first. Example: with 5 entries and a mark of 3, entry 5 and then
    // entry 4 are undone.
    while (undo_.size() > mark) {
        Undo& u = undo_.back();
        // For an appended record, the records from recno onward are dropped and the first recno -
        // 1 are kept.
        if (u.append)
            u.table->dropAppended(u.recno - 1);
        else
            u.table->restoreRecord(u.recno, u.before);
        undo_.pop_back();
    }
}

void FolderStore::savepoint(int level)
{
    // A level that already has a savepoint keeps its first mark.
    for (auto& sp : savepoints_)
        if (sp.first == level)
            return;
    savepoints_.emplace_back(level, undo_.size());
}

void FolderStore::release(int level)
{
    // Removes the level and every deeper one. Example: with levels 1, 2 and 3, release(2) leaves
    // only 1.
    savepoints_.erase(
        std::remove_if(savepoints_.begin(), savepoints_.end(), [&](auto& sp) { return sp.first >= level; }),
        savepoints_.end());
}

void FolderStore::rollbackToSavepoint(int level)
{
    for (auto& sp : savepoints_) {
        if (sp.first == level) {
            rollbackTo(sp.second);
            break;
        }
    }
    // The level itself is kept, so it can be rolled back to again. For an unknown level nothing is
    // undone, but the deeper levels are still dropped.
    savepoints_.erase(
        std::remove_if(savepoints_.begin(), savepoints_.end(), [&](auto& sp) { return sp.first > level; }),
        savepoints_.end());
}

void FolderStore::rollbackAll()
{
    // Undoing to 0 also empties undo_.
    rollbackTo(0);
    for (auto& [n, t] : tables_)
        t->setDirty(false);
    savepoints_.clear();
    writing_ = false;
    reserved_.release();
}

void FolderStore::commit()
{
    if (!writing_)
        throw StorageError("no open transaction");
    try {
        commitChanges();
    } catch (...) {
        // Failed before any file was touched: forget the transaction and free the lock.
        if (writing_)
            rollbackAll();
        throw;
    }
}

void FolderStore::commitChanges()
{
    // What each table changed: first previous image of each existing record.
    struct Change {
        TableFile* table;
        std::map<uint32_t, const std::string*> before; // recno -> committed bytes
    };
    std::vector<Change> changes;
    auto changeOf = [&](TableFile* t) -> Change& {
        for (auto& c : changes)
            if (c.table == t)
                return c;
        changes.push_back({t, {}});
        return changes.back();
    };
    // Entries are in order, so emplace keeps the oldest image of each record. Records at or past
    // committedCount are appends and have no image; a table with only appends still gets a Change
    // with an empty map.
    for (auto& u : undo_) {
        Change& c = changeOf(u.table);
        if (!u.append && u.recno <= u.table->committedCount())
            c.before.emplace(u.recno, &u.before);
    }
    // A transaction that logged nothing writes nothing; it only ends and releases RESERVED.
    if (changes.empty()) {
        writing_ = false;
        undo_.clear();
        savepoints_.clear();
        reserved_.release();
        return;
    }

    // Journal: the previous bytes of every range the commit writes.
    CommitJournal journal(folder_);
    for (auto& c : changes)
        journal.add(*c.table, c.before);

    // A private store leaves this empty, and its release is then a no-op.
    ExclusiveLock exclusive;
    if (!private_)
        exclusive = ExclusiveLock(lock_);
    bool journalWritten = false;
    std::vector<TableFile*> touched;
    try {
        // journalWritten tells the failure path whether the files may have to be restored from the
        // journal.
        journal.write(journalWritten);
        for (auto& c : changes) {
            TableFile& t = *c.table;
            const std::string& bytes = t.bytes();
            uint32_t rl = t.recordLength();
            uint64_t hl = t.headerLength();
            io::File f(t.path(), O_RDWR);
            for (auto& [recno, before] : c.before) {
                // Example: for record 3 with a 97-byte header and 20-byte records, off = 97 + 2 *
                // 20 = 137. The bytes come from memory at the same offset.
                uint64_t off = hl + uint64_t(recno - 1) * rl;
                f.writeAt(off, bytes.data() + off, rl);
            }
            uint64_t newEnd = hl + uint64_t(t.count()) * rl;
            // Appended records and a new end-of-file mark are written from the old end. Example:
            // growing from 10 to 12 records gives from = 297, 40 bytes plus the mark, and a
            // 338-byte file, truncated only if the file on disk is longer.
            if (t.count() > t.committedCount()) {
                uint64_t from = hl + uint64_t(t.committedCount()) * rl;
                std::string tailOut = bytes.substr(size_t(from));
                tailOut += char(kEndOfFile);
                f.writeAt(from, tailOut.data(), tailOut.size());
                if (t.diskSize() > newEnd + 1)
                    f.truncate(newEnd + 1);
            }
            // The 32-byte header, stamped with the new count, is written after the records, and
            // then the file is synced.
            std::string head = bytes.substr(0, 32);
            stampHeader(reinterpret_cast<unsigned char*>(head.data()), t.count());
            f.writeAt(0, head.data(), head.size());
            f.sync();
            // The stamped header is copied into memory so that the table's bytes match the disk.
            std::memcpy(const_cast<char*>(t.bytes().data()), head.data(), 32);
            touched.push_back(&t);
        }
        // touched holds every table only when no write threw, in the order of changes, so
        // changedRecords[i] lines up with touched[i].
        std::vector<std::vector<uint32_t>> changedRecords;
        for (auto& c : changes) {
            std::vector<uint32_t> r;
            for (auto& [recno, before] : c.before)
                r.push_back(recno);
            changedRecords.push_back(std::move(r));
        }
        bumpVersions(touched, false, &changedRecords);
        fault::step();
        // The versions are raised before the journal is removed.
        journal.remove();
    } catch (...) {
        // Forget the transaction in memory first: putting the files back drops the tables'
        // bytes, which the undo log writes into.
        rollbackTo(0);
        if (journalWritten) {
            try {
                rollbackJournal();
            } catch (...) {
                // The journal stays: whoever opens the folder next rolls it back.
            }
        }
        // The tables are marked clean and invalidated, so their next use reads them from disk.
        for (auto& c : changes) {
            c.table->setDirty(false);
            c.table->invalidate();
        }
        writing_ = false;
        // SHARED and PENDING are released before RESERVED, as on the success path.
        exclusive.release();
        reserved_.release();
        throw;
    }
    // Each table takes the new file stamp and size, and any .mdx file sharing its stem is removed.
    for (auto& c : changes) {
        TableFile& t = *c.table;
        io::Stamp st;
        io::stamp(t.path(), st);
        t.afterCommit(st, st.size);
        deleteMdx(t);
    }
    undo_.clear();
    savepoints_.clear();
    writing_ = false;
    exclusive.release();
    reserved_.release();
}

void FolderStore::rollbackJournal()
{
    CommitJournal journal(folder_);
    std::vector<TableFile*> restored;
    // Each table named in the journal that this store knows is marked clean and invalidated, so
    // that it is read again from the restored file.
    const int tables = journal.rollBack([&](const std::string& fileName) {
        if (TableFile* t = find(std::filesystem::path(fileName).stem().string())) {
            t->setDirty(false);
            t->invalidate();
            restored.push_back(t);
        }
    });
    // A negative count leaves the journal in place and raises no version.
    if (tables < 0)
        return;
    // The catalog flag is raised when the journal names more tables than this store knows, for
    // example 3 named and 2 known.
    bumpVersions(restored, restored.size() < size_t(tables));
    journal.remove();
}

// ---- structural changes -------------------------------------------------------------

void FolderStore::deleteMdx(const TableFile& t)
{
    std::string stem = lower(t.path().stem().string());
    std::error_code ec;
    for (auto& e : std::filesystem::directory_iterator(folder_, ec)) {
        auto p = e.path();
        // Both the stem and the extension compare case-insensitively, and errors from listing or
        // removing are ignored.
        if (lower(p.extension().string()) == ".mdx" && lower(p.stem().string()) == stem) {
            std::filesystem::remove(p, ec);
        }
    }
}

void FolderStore::createTableFile(const std::string& fileName, const std::vector<FieldDef>& fields)
{
    // A zero-record header plus the end-of-file mark is built before taking the lock.
    std::string content = buildHeader(fields, 0);
    content += char(kEndOfFile);
    exclusively([&] {
        std::string key = lower(std::filesystem::path(fileName).stem().string());
        // The existence check runs after exclusively has rescanned, so a table created by another
        // process counts.
        if (tables_.count(key))
            throw StorageError("table " + fileName + " already exists");
        io::replaceAtomically(folder_ / fileName, content, true);
        auto t =
            std::make_unique<TableFile>(*this, folder_ / fileName, std::filesystem::path(fileName).stem().string());
        t->readHeader();
        std::vector<TableFile*> v{t.get()};
        bumpVersions(v, true);
        tables_.emplace(key, std::move(t));
        catalogChanged_ = true;
    });
}

void FolderStore::dropTableFile(TableFile& t)
{
    if (t.dirty())
        throw StorageError("table " + t.sqlName() + " has uncommitted changes");
    exclusively([&] {
        io::removeFile(t.path());
        deleteMdx(t);
        std::vector<TableFile*> v{&t};
        bumpVersions(v, true);
        auto it = tables_.find(lower(t.sqlName()));
        // The table is retired rather than destroyed, since `t` is still referenced by the caller.
        retired_.push_back(std::move(it->second));
        tables_.erase(it);
        catalogChanged_ = true;
    });
}

void FolderStore::rewriteTable(TableFile& t, const std::vector<FieldDef>& newFieldsIn, bool dropDeleted)
{
    if (t.dirty())
        throw StorageError("table " + t.sqlName() + " has uncommitted changes");
    exclusively([&] {
        // Read again under the exclusive lock, into the memory the table already holds: a large
        // table gets no new pages, which cost more than the copying itself.
        t.reload();
        std::vector<FieldDef> newFields = newFieldsIn;
        // layoutFields assigns each new field its offset and returns the record length.
        uint32_t rl = layoutFields(newFields);
        const auto& oldFields = t.fields();
        std::vector<int> source(newFields.size(), -1);
        // source[i] is the old index of new field i, or -1 for a new field, which is left as
        // spaces.
        for (size_t i = 0; i < newFields.size(); ++i)
            source[i] = t.fieldIndex(newFields[i].name);
        bool sameLayout = newFields.size() == oldFields.size();
        for (size_t i = 0; sameLayout && i < newFields.size(); ++i)
            sameLayout = newFields[i] == oldFields[i];

        const std::string header = buildHeader(newFields, 0);
        // The header can keep its size only when the field count does, so this path is plain
        // packing.
        if (sameLayout && dropDeleted && header.size() == t.headerLength()) {
            if (alreadyPacked(t, header)) {
                deleteMdx(t);
                return;
            }
            // Packing: the live records are moved down in place and the same bytes written.
            try {
                t.compactInPlace(header);
                static const char endOfFile = char(kEndOfFile);
                io::replaceAtomically(t.path(), t.bytes(), false, std::string_view(&endOfFile, 1));
            } catch (...) {
                // compactInPlace has already moved the records in memory, so the table must be
                // read again after a failure.
                t.invalidate();
                throw;
            }
            deleteMdx(t);
            io::Stamp st;
            io::stamp(t.path(), st);
            t.adoptWritten(st, st.size);
            std::vector<TableFile*> v{&t};
            bumpVersions(v, false);
            return;
        }

        // Built in place at its full size: a large table is copied once, not grown step by step.
        std::string content = header;
        // Example: a 97-byte header and 1000 records of 20 bytes reserve 20098 bytes.
        content.reserve(content.size() + size_t(t.count()) * rl + 1);
        uint32_t kept = 0;
        std::string rec(rl, ' ');
        for (uint32_t r = 1; r <= t.count(); ++r) {
            const char* old = t.record(r);
            if (dropDeleted && *old == '*')
                continue;
            if (sameLayout) {
                content.append(old, rl);
            } else {
                rec.assign(rl, ' ');
                // The deletion flag is kept when deleted records are not dropped.
                rec[0] = *old == '*' ? '*' : ' ';
                for (size_t i = 0; i < newFields.size(); ++i) {
                    const FieldDef& nf = newFields[i];
                    if (source[i] < 0)
                        continue;
                    const FieldDef& of = oldFields[size_t(source[i])];
                    const char* ob = old + of.offset;
                    char* nb = rec.data() + nf.offset;
                    // Same-type text, date and logical fields are copied byte-wise: a C field
                    // going from width 10 to 6 keeps the first 6 bytes, and a wider field keeps
                    // its space padding.
                    if (of.type == nf.type && (nf.type == 'C' || nf.type == 'D' || nf.type == 'L')) {
                        size_t n = std::min(of.width, nf.width);
                        std::memcpy(nb, ob, n);
                        continue;
                    }
                    // Numbers (and changes of type) go through their text.
                    std::string text(ob, size_t(of.width));
                    // A date is first turned into its text value, so encodeField can read it as
                    // text.
                    if (of.type == 'D') {
                        Value v = valueOfField(of, ob);
                        text = v.toText();
                    }
                    FieldInput in;
                    in.kind = FieldInput::Text;
                    in.text = text;
                    // One record that fails to convert aborts the whole rewrite before any file is
                    // written.
                    if (auto err = encodeField(nf, in, nb))
                        throw StorageError("cannot convert " + t.sqlName() + "." + nf.name + " in record " +
                                           std::to_string(r) + ": " + *err);
                }
                content += rec;
            }
            ++kept;
        }
        // The header gets the kept count: 10 records with 3 deleted and dropped give 7.
        stampHeader(reinterpret_cast<unsigned char*>(content.data()), kept);
        content += char(kEndOfFile);
        io::replaceAtomically(t.path(), content, false);
        deleteMdx(t);
        io::Stamp st;
        io::stamp(t.path(), st);
        auto before = t.fields();
        t.replaceContent(content, st);
        if (!(before == t.fields()))
            catalogChanged_ = true;
        std::vector<TableFile*> v{&t};
        bumpVersions(v, false);
    });
}

} // namespace lirma::storage
