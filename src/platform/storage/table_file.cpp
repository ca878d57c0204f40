/*
 * Holds one dBASE table file in memory as a single byte string of header plus fixed-length
 * records, and serves the engine's record reads, per-field key indexes and transactional changes.
 * The changes go through append, overwrite and markDeleted. Each logs the prior state in the
 * owning FolderStore's undo log and sets dirty_, which stops checkFresh and invalidate from
 * discarding the bytes. restoreRecord and dropAppended undo changes, and afterCommit makes the
 * current count the committed one. Loaded bytes are compared with the file's stamp once per epoch.
 * applyRemoteChanges patches only named and appended records after another process commits. Every
 * index update passes through indexRecord, so the indexes follow the bytes.
 */
#include "table_file.h"

#include "io_counters.h"

#include "folder_store.h"

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace lirma::storage {

TableFile::TableFile(FolderStore& folder, std::filesystem::path path, std::string sqlName)
    : folder_(folder), path_(std::move(path)), sqlName_(std::move(sqlName))
{}

std::string TableFile::fileKey() const
{
    // Only the file name is used, lower-cased byte by byte, so "Gospodar.DBF" and "gospodar.dbf"
    // map to the same version slot.
    std::string k = path_.filename().string();
    for (auto& c : k)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return k;
}

int TableFile::fieldIndex(std::string_view name) const
{
    for (size_t i = 0; i < header_.fields.size(); ++i) {
        const auto& n = header_.fields[i].name;
        // Lengths are compared first, so std::equal never reads past the end of the shorter name.
        if (n.size() == name.size() && std::equal(n.begin(), n.end(), name.begin(), [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
            }))
            return int(i);
    }
    return -1;
}

void TableFile::readHeader()
{
    uint64_t size = 0;
    std::string prefix = io::readTableHeader(path_, size);
    auto* p = reinterpret_cast<const unsigned char*>(prefix.data());
    // Only a header prefix is held, so the real file size is passed apart from the prefix length.
    DbfHeader h = parseHeader(path_.filename().string(), p, prefix.size(), size);
    // A changed column list raises layoutVersion_, so holders of an older layoutVersion can tell
    // their column view is stale.
    if (!(h.fields == header_.fields))
        ++layoutVersion_;
    header_ = std::move(h);
}

void TableFile::parseLoaded(std::string data, const io::Stamp& st)
{
    bytes_ = std::move(data);
    parseHeld(st);
}

void TableFile::parseHeld(const io::Stamp& st)
{
    auto* p = reinterpret_cast<const unsigned char*>(bytes_.data());
    DbfHeader h = parseHeader(path_.filename().string(), p, bytes_.size(), bytes_.size());
    if (!(h.fields == header_.fields))
        ++layoutVersion_;
    header_ = std::move(h);
    diskSize_ = bytes_.size();
    // Cuts bytes_ to exactly the header plus recordCount records, so appends land right after the
    // last record. diskSize_ above keeps the length as read.
    bytes_.resize(size_t(header_.headerLength) + size_t(header_.recordCount) * header_.recordLength);
    // Right after a load nothing is uncommitted, so both counts start equal.
    count_ = committedCount_ = header_.recordCount;
    stamp_ = st;
    loaded_ = true;
    // The old indexes were built over the old bytes, and index() rebuilds them on demand.
    indexes_.clear();
}

void TableFile::ensureLoaded()
{
    if (loaded_)
        return;
    io::Stamp st;
    std::string data = io::readAll(path_, &st);
    parseLoaded(std::move(data), st);
}

void TableFile::reload()
{
    io::Stamp st;
    // The table is marked unloaded before reading. A failed read then leaves no half-read bytes
    // looking valid: invalidate frees them and the exception is rethrown.
    loaded_ = false;
    indexes_.clear();
    try {
        io::readInto(path_, bytes_, &st);
        parseHeld(st);
    } catch (...) {
        invalidate();
        throw;
    }
}

uint32_t TableFile::compactInPlace(const std::string& header)
{
    // The new header is copied over the held one byte for byte, so a different length would shift
    // every record.
    if (header.size() != header_.headerLength)
        throw StorageError("pack: header of another length");
    const size_t rl = header_.recordLength;
    char* base = bytes_.data() + header_.headerLength;
    uint32_t kept = 0;
    // Each live record moves down to slot kept. With record 1 live, 2 deleted and 3 live, record 3
    // moves to slot 2 and kept ends at 2. Records only ever move downward, so no record is
    // overwritten before it is read.
    for (uint32_t r = 0; r < count_; ++r) {
        const char* rec = base + size_t(r) * rl;
        if (*rec == '*')
            continue;
        if (kept != r)
            std::memmove(base + size_t(kept) * rl, rec, rl);
        ++kept;
    }
    std::memcpy(bytes_.data(), header.data(), header.size());
    stampHeader(reinterpret_cast<unsigned char*>(bytes_.data()), kept);
    bytes_.resize(size_t(header_.headerLength) + size_t(kept) * rl);
    count_ = committedCount_ = header_.recordCount = kept;
    header_.version = kVersionByte;
    // Record numbers changed, so every index is stale.
    indexes_.clear();
    return kept;
}

void TableFile::adoptWritten(const io::Stamp& st, uint64_t size)
{
    header_.mdxFlag = false;
    diskSize_ = size;
    stamp_ = st;
    loaded_ = true;
}

void TableFile::checkFresh(uint64_t epoch)
{
    // The disk stamp is checked at most once per epoch value; repeated calls with the same epoch
    // return at once.
    if (checkedEpoch_ == epoch)
        return;
    checkedEpoch_ = epoch;
    // An unloaded table has nothing to compare, and a dirty one must keep its uncommitted bytes.
    if (!loaded_ || dirty_)
        return;
    io::Stamp st;
    // A missing file or any stamp difference drops the bytes, and the next ensureLoaded reads the
    // file again.
    if (!io::stamp(path_, st) || !(st == stamp_))
        invalidate();
}

void TableFile::invalidate()
{
    // A dirty table keeps its bytes and indexes and stays loaded.
    if (dirty_)
        return;
    loaded_ = false;
    bytes_.clear();
    // clear keeps the capacity, and shrink_to_fit lets the memory of a large table go.
    bytes_.shrink_to_fit();
    indexes_.clear();
}

TableFile::Index& TableFile::index(int field)
{
    auto it = indexes_.find(field);
    if (it != indexes_.end())
        return it->second;
    ensureLoaded();
    Index& idx = indexes_[field];
    const FieldDef& f = header_.fields[size_t(field)];
    std::string key;
    // Reserves room for about half the records as distinct keys, plus slack.
    idx.map.reserve(count_ / 2 + 16);
    // Record numbers are 1-based, as in record(). Deleted records, and fields for which keyOfField
    // yields no key, are left out of the index.
    for (uint32_t r = 1; r <= count_; ++r) {
        const char* rec = record(r);
        if (*rec == '*')
            continue;
        if (keyOfField(f, rec + f.offset, key))
            idx.map[key].push_back(r);
    }
    return idx;
}

double TableFile::estimateRows(int field)
{
    Index& idx = index(field);
    // An index with no keys still estimates one row. Otherwise 1000 records over 250 keys give 4
    // rows per key, with deleted records counted too.
    if (idx.map.empty())
        return 1;
    return std::max(1.0, double(count_) / double(idx.map.size()));
}

void TableFile::indexRecord(uint32_t recno, bool add)
{
    if (indexes_.empty())
        return;
    const char* rec = record(recno);
    // A deleted record is never in an index. When overwrite marks a record deleted, the remove
    // pass takes the old live key out and the add pass is skipped.
    if (*rec == '*')
        return;
    std::string key;
    for (auto& [field, idx] : indexes_) {
        const FieldDef& f = header_.fields[size_t(field)];
        if (!keyOfField(f, rec + f.offset, key))
            continue;
        if (add) {
            idx.map[key].push_back(recno);
        } else {
            auto it = idx.map.find(key);
            if (it == idx.map.end())
                continue;
            auto& v = it->second;
            // Every occurrence of the record is removed. An emptied key is erased, so the key
            // count used by estimateRows stays accurate.
            v.erase(std::remove(v.begin(), v.end(), recno), v.end());
            if (v.empty())
                idx.map.erase(it);
        }
    }
}

uint32_t TableFile::append(const std::string& rec)
{
    ensureLoaded();
    // rec must be exactly recordLength bytes. bytes_ holds no end marker, so the new record
    // directly follows the last one.
    bytes_.append(rec);
    ++count_;
    dirty_ = true;
    // The undo entry carries the new record number and no previous bytes, since there was no
    // earlier record.
    folder_.logUndo({this, count_, true, {}});
    indexRecord(count_, true);
    return count_;
}

void TableFile::overwrite(uint32_t recno, const std::string& rec)
{
    ensureLoaded();
    char* p = bytes_.data() + header_.headerLength + size_t(recno - 1) * header_.recordLength;
    // The old bytes go to the undo log before memcpy replaces them. The index drops the old key
    // first and adds the new key afterwards.
    folder_.logUndo({this, recno, false, std::string(p, header_.recordLength)});
    dirty_ = true;
    indexRecord(recno, false);
    std::memcpy(p, rec.data(), header_.recordLength);
    indexRecord(recno, true);
}

void TableFile::markDeleted(uint32_t recno)
{
    ensureLoaded();
    // Copies the record, sets its deletion flag, and goes through overwrite so the change is
    // logged and the record leaves every index.
    std::string rec(record(recno), header_.recordLength);
    rec[0] = '*';
    overwrite(recno, rec);
}

void TableFile::restoreRecord(uint32_t recno, const std::string& before)
{
    // This is the undo path itself, so nothing is logged and dirty_ is left as it is.
    char* p = bytes_.data() + header_.headerLength + size_t(recno - 1) * header_.recordLength;
    indexRecord(recno, false);
    std::memcpy(p, before.data(), header_.recordLength);
    indexRecord(recno, true);
}

void TableFile::dropAppended(uint32_t newCount)
{
    // Appended records leave the indexes from the last one down before the bytes are trimmed. With
    // count_ 12 and newCount 10, records 12 and 11 are unindexed.
    for (uint32_t r = count_; r > newCount; --r)
        indexRecord(r, false);
    count_ = newCount;
    bytes_.resize(size_t(header_.headerLength) + size_t(count_) * header_.recordLength);
}

void TableFile::afterCommit(const io::Stamp& st, uint64_t size)
{
    committedCount_ = count_;
    diskSize_ = size;
    stamp_ = st;
    dirty_ = false;
    header_.recordCount = count_;
    header_.mdxFlag = false;
}

bool TableFile::applyRemoteChanges(const std::vector<uint32_t>& recnos)
{
    // A dirty table holds this process's uncommitted changes and an unloaded one has nothing to
    // patch, so both return false without reading.
    if (!loaded_ || dirty_)
        return false;
    io::File f(path_, O_RDONLY);
    uint64_t size = f.size();
    // Only the header is read, capped at the file size when the file is shorter than the header.
    std::string head(std::min<uint64_t>(size, header_.headerLength), '\0');
    if (::pread(f.fd(), head.data(), head.size(), 0) != ssize_t(head.size()))
        return false;
    io::countRead(path_, head.size());
    DbfHeader h =
        parseHeader(path_.filename().string(), reinterpret_cast<const unsigned char*>(head.data()), head.size(), size);
    // Patching in place needs the same layout and at least as many records as are held; any
    // mismatch returns false with nothing changed.
    if (!(h.fields == header_.fields) || h.headerLength != header_.headerLength ||
        h.recordLength != header_.recordLength || h.recordCount < count_)
        return false;
    const uint32_t rl = header_.recordLength;
    const uint64_t hl = header_.headerLength;
    for (uint32_t r : recnos) {
        // Numbers outside the held count are skipped; records appended by the other process are
        // read below.
        if (r < 1 || r > count_)
            continue;
        char* p = bytes_.data() + hl + uint64_t(r - 1) * rl;
        indexRecord(r, false);
        // A short read leaves a record partly overwritten, so the whole table is dropped instead
        // of kept half-updated.
        if (::pread(f.fd(), p, rl, off_t(hl + uint64_t(r - 1) * rl)) != ssize_t(rl)) {
            invalidate();
            return false;
        }
        io::countRead(path_, rl);
        indexRecord(r, true);
    }
    uint32_t oldCount = count_;
    // Records past the old count are read with one pread and then indexed.
    if (h.recordCount > oldCount) {
        size_t from = size_t(hl + uint64_t(oldCount) * rl);
        size_t len = size_t(h.recordCount - oldCount) * rl;
        bytes_.resize(from + len);
        if (::pread(f.fd(), bytes_.data() + from, len, off_t(from)) != ssize_t(len)) {
            invalidate();
            return false;
        }
        io::countRead(path_, len);
        count_ = h.recordCount;
        for (uint32_t r = oldCount + 1; r <= count_; ++r)
            indexRecord(r, true);
    }
    // Only the 32-byte dBASE file header, which carries the record count, is copied. The field
    // descriptors after it were found equal above.
    std::memcpy(bytes_.data(), head.data(), 32);
    count_ = committedCount_ = h.recordCount;
    header_.recordCount = h.recordCount;
    diskSize_ = size;
    // The stamp is taken again so that the next checkFresh sees the file as current.
    io::stamp(path_, stamp_);
    return true;
}

void TableFile::replaceContent(std::string content, const io::Stamp& st)
{
    // dirty_ and loaded_ are reset first so the new content replaces any uncommitted state.
    // parseLoaded then resets the counts and indexes.
    dirty_ = false;
    loaded_ = false;
    parseLoaded(std::move(content), st);
}

} // namespace lirma::storage
