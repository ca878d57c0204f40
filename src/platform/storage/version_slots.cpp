/*
 * Reads and writes the version area of the lock file with pread and pwrite at fixed offsets. The
 * area holds a head with a generation, a catalog counter and a slot count; a table of named 64-bit
 * version slots; and a ring of log entries listing the records each commit rewrote. bump raises
 * each given table's slot and logs its changed record numbers, then writes the log counter, the
 * slots and, last, the head. changedOnDisk compares the head with the cached values, read
 * refreshes the cached slots, and changesBetween gathers the logged record numbers of one table.
 */
#include "version_slots.h"
#include "io_counters.h"

#include "fault.h"
#include "folder_lock.h"
#include "storage.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace lirma::storage {
namespace {

constexpr off_t kGenerationAt = 512; // u64 generation, u64 catalog counter, u32 slot count
constexpr off_t kSlotsAt = 1024;
// Each slot is a name field of kSlotNameSize bytes followed by an 8-byte version, which fills
// kSlotSize.
constexpr size_t kSlotSize = 64;
constexpr size_t kSlotNameSize = 56;
constexpr size_t kMaxSlots = 2048;

// Change log after the slots: a ring of the records each commit rewrote, per table.
constexpr off_t kLogAt = kSlotsAt + off_t(kMaxSlots * kSlotSize); // u64 entries written so far
// Entries start 64 bytes after the u64 counter. The entry written as number w sits at ring
// position w modulo kLogEntries.
constexpr off_t kLogEntriesAt = kLogAt + 64;
constexpr uint32_t kLogEntries = 512;
constexpr uint32_t kLogRecnos = 64;
constexpr uint32_t kLogFull = 0xFFFFFFFFu; // too many records: readers reload the whole file
// Entries are written and read as raw bytes, so this struct's layout is the on-disk format.
struct LogEntry {
    char key[56];
    uint64_t version;
    uint32_t count;
    uint32_t n;
    uint32_t recnos[kLogRecnos];
};

bool pread64All(int fd, void* buf, size_t n, off_t at)
{
    // Past the end of the file pread returns fewer bytes and the rest of buf is zero-filled. A
    // lock file shorter than the area therefore reads as generation 0, no slots and an empty log.
    ssize_t r = ::pread(fd, buf, n, at);
    if (r < 0)
        return false;
    io::countRead(kLockFileName, size_t(r));
    if (size_t(r) < n)
        std::memset(static_cast<char*>(buf) + r, 0, n - size_t(r));
    return true;
}

} // namespace

uint64_t VersionSlots::value(const std::string& key) const
{
    auto it = slots_.find(key);
    // A key missing from the last read gives 0, the same as a table that was never bumped.
    return it == slots_.end() ? 0 : it->second;
}

bool VersionSlots::changedOnDisk() const
{
    uint64_t head[2];
    pread64All(fd_, head, sizeof head, kGenerationAt);
    // Before the first read or bump the cached values are ~0, so a zero-filled head reports a
    // change.
    return head[0] != generation_ || head[1] != catalog_;
}

void VersionSlots::read()
{
    unsigned char head[20];
    pread64All(fd_, head, sizeof head, kGenerationAt);
    uint32_t count;
    std::memcpy(&generation_, head, 8);
    std::memcpy(&catalog_, head + 8, 8);
    std::memcpy(&count, head + 16, 4);
    // A slot count above kMaxSlots is clamped, so the area read never goes past the slot table.
    count = std::min<uint32_t>(count, kMaxSlots);
    std::string area(count * kSlotSize, '\0');
    if (count)
        pread64All(fd_, area.data(), area.size(), kSlotsAt);
    slots_.clear();
    for (uint32_t i = 0; i < count; ++i) {
        const char* s = area.data() + i * kSlotSize;
        // A name is NUL-terminated unless it fills all kSlotNameSize bytes.
        std::string name(s, strnlen(s, kSlotNameSize));
        uint64_t v;
        std::memcpy(&v, s + kSlotNameSize, 8);
        slots_[name] = v;
    }
}

bool VersionSlots::changesBetween(const std::string& fileKey, uint64_t seen, uint64_t version,
                                  std::vector<uint32_t>& recnos) const
{
    // More than 16 commits behind gives up at once. Seen 5 and version 9 need the entries for
    // versions 6 to 9, and finding only three of them returns false below.
    uint64_t behind = version - seen;
    if (behind > 16)
        return false;
    uint64_t logged = 0;
    pread64All(fd_, &logged, sizeof logged, kLogAt);
    // Until the ring wraps, only the first logged entries hold data; after that, all kLogEntries
    // do.
    uint32_t span = uint32_t(std::min<uint64_t>(logged, kLogEntries));
    std::vector<LogEntry> ring(span);
    if (span == 0)
        return false;
    pread64All(fd_, ring.data(), span * sizeof(LogEntry), kLogEntriesAt);
    // The key is cut to kSlotNameSize - 1 bytes, exactly as bump stores it.
    std::string key = fileKey.substr(0, kSlotNameSize - 1);
    uint64_t found = 0;
    for (const LogEntry& e : ring) {
        if (e.version <= seen || e.version > version)
            continue;
        if (std::string(e.key, strnlen(e.key, sizeof e.key)) != key)
            continue;
        // A commit that rewrote too many records, or unknown ones, lists none, so the table must
        // be read whole.
        if (e.n == kLogFull)
            return false;
        // Numbers from several commits are added as found and may repeat.
        recnos.insert(recnos.end(), e.recnos, e.recnos + e.n);
        ++found;
    }
    return found == behind; // else part of the history was overwritten
}

void VersionSlots::write(const void* data, size_t size, int64_t at) const
{
    // The fault hook makes the write fail as if pwrite had returned -1 with the current errno.
    ssize_t r = fault::versionWriteFails() ? -1 : ::pwrite(fd_, data, size, off_t(at));
    if (r > 0)
        io::countWritten(kLockFileName, size_t(r));
    if (r == ssize_t(size))
        return;
    // A short write sets no errno of its own, so ENOSPC is reported.
    const int error = r < 0 ? errno : ENOSPC; // a short write: the disk is full
    throw StorageError("cannot write the table versions in " + (folder_ / kLockFileName).string() + ": " +
                       std::strerror(error));
}

std::vector<uint64_t> VersionSlots::bump(const std::vector<Bump>& tables, bool catalogChanged)
{
    // The cache is refreshed first, so generation_ and catalog_ are the disk's values before they
    // are raised.
    read();
    unsigned char head[20];
    pread64All(fd_, head, sizeof head, kGenerationAt);
    uint32_t count;
    std::memcpy(&count, head + 16, 4);
    count = std::min<uint32_t>(count, kMaxSlots);
    std::string area(count * kSlotSize, '\0');
    if (count)
        pread64All(fd_, area.data(), area.size(), kSlotsAt);
    uint64_t logged = 0;
    pread64All(fd_, &logged, sizeof logged, kLogAt);
    std::vector<uint64_t> versions(tables.size(), 0);
    for (size_t ti = 0; ti < tables.size(); ++ti) {
        // Keys are cut to kSlotNameSize - 1 bytes, so a NUL always follows them in the name field.
        std::string key = tables[ti].key.substr(0, kSlotNameSize - 1);
        size_t i = 0;
        for (; i < count; ++i)
            if (std::string(area.data() + i * kSlotSize, strnlen(area.data() + i * kSlotSize, kSlotNameSize)) == key)
                break;
        if (i == count) {
            // With the slot table full, the table gets version 0 in the result and the catalog
            // counter is raised instead.
            if (count == kMaxSlots) {
                catalogChanged = true; // no room: every reader re-reads everything
                continue;
            }
            // A new slot is appended with version 0, so its first bump gives 1.
            area.append(kSlotSize, '\0');
            std::memcpy(area.data() + i * kSlotSize, key.data(), key.size());
            ++count;
        }
        uint64_t v;
        std::memcpy(&v, area.data() + i * kSlotSize + kSlotNameSize, 8);
        ++v;
        std::memcpy(area.data() + i * kSlotSize + kSlotNameSize, &v, 8);
        versions[ti] = v;
        LogEntry e{};
        std::memcpy(e.key, key.data(), key.size());
        e.version = v;
        e.count = tables[ti].count;
        const std::vector<uint32_t>* recnos = tables[ti].changed;
        // A null list, or more than kLogRecnos records, logs kLogFull, and changesBetween then
        // returns false for that range.
        if (!recnos || recnos->size() > kLogRecnos) {
            e.n = kLogFull;
        } else {
            e.n = uint32_t(recnos->size());
            std::copy(recnos->begin(), recnos->end(), e.recnos);
        }
        // Writes land at logged modulo kLogEntries and overwrite the oldest entry once the ring is
        // full. The entry with logged 512 lands at position 0.
        write(&e, sizeof e, kLogEntriesAt + off_t((logged % kLogEntries) * sizeof(LogEntry)));
        ++logged;
    }
    // The counter is written only after the entries it counts.
    write(&logged, sizeof logged, kLogAt);
    // The slots, then the head: a reader that sees the new generation finds the new versions.
    write(area.data(), area.size(), kSlotsAt);
    uint64_t generation = generation_ + 1;
    uint64_t catalog = catalogChanged ? catalog_ + 1 : catalog_;
    std::memcpy(head, &generation, 8);
    std::memcpy(head + 8, &catalog, 8);
    std::memcpy(head + 16, &count, 4);
    write(head, sizeof head, kGenerationAt);
    generation_ = generation;
    catalog_ = catalog;
    // Only tables that got a slot update the cache; a skipped table keeps its old cached value.
    for (size_t ti = 0; ti < tables.size(); ++ti)
        if (versions[ti])
            slots_[tables[ti].key.substr(0, kSlotNameSize - 1)] = versions[ti];
    return versions;
}

} // namespace lirma::storage
