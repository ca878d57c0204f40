/*
 * Builds, writes and replays a crash journal for table commits. For each table, add records the
 * file's original size and byte ranges: the first 32 bytes, the committed bytes of each rewritten
 * record, and everything after the committed records. write prepends a magic line and table count,
 * appends a checksum and an end marker, and syncs the file and the folder. The caller is expected
 * to call add for each table, then write, modify the tables, and finally call remove. rollBack
 * reads a journal found on disk, checks it is whole, writes every range back and truncates each
 * table to its recorded size.
 */
#include "commit_journal.h"
#include "io_counters.h"

#include "file_io.h"
#include "table_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace lirma::storage {
namespace {

constexpr char kJournalMagic[] = "LIRMA-JOURNAL-1\n";
constexpr char kJournalEnd[] = "LIRMA-JOURNAL-END";

// 64-bit FNV-1a hash over the journal bytes; it lets rollBack tell a whole journal from one cut
// short.
uint64_t fnv1a(const char* p, size_t n)
{
    uint64_t h = 1469598103934665603ull;
    for (size_t i = 0; i < n; ++i) {
        h ^= static_cast<unsigned char>(p[i]);
        h *= 1099511628211ull;
    }
    return h;
}

// Values are stored as raw bytes in host byte order and read back the same way by get.
template <class T> void put(std::string& s, T v) { s.append(reinterpret_cast<const char*>(&v), sizeof v); }
template <class T> bool get(const std::string& s, size_t& pos, T& v)
{
    // A read past the end returns false and leaves pos unchanged.
    if (pos + sizeof v > s.size())
        return false;
    std::memcpy(&v, s.data() + pos, sizeof v);
    pos += sizeof v;
    return true;
}

bool pread64All(int fd, void* buf, size_t n, off_t at, const std::filesystem::path& file)
{
    // A short read fills the rest of the buffer with zeros, and only the bytes actually read are
    // counted.
    ssize_t r = ::pread(fd, buf, n, at);
    if (r < 0)
        return false;
    io::countRead(file, size_t(r));
    if (size_t(r) < n)
        std::memset(static_cast<char*>(buf) + r, 0, n - size_t(r));
    return true;
}

} // namespace

bool CommitJournal::exists() const
{
    std::error_code ec;
    return std::filesystem::exists(path(), ec);
}

void CommitJournal::add(const TableFile& t, const std::map<uint32_t, const std::string*>& before)
{
    std::string& j = body_;
    std::string name = t.path().filename().string();
    // dataEnd is where the committed records end: a 100-byte header and 10 records of 50 bytes
    // give 600.
    uint64_t dataEnd = uint64_t(t.headerLength()) + uint64_t(t.committedCount()) * t.recordLength();
    // Original header and tail are re-read from the file: they hold bytes we do not keep.
    std::string head, tail;
    {
        io::File f(t.path(), O_RDONLY);
        io::Stamp now;
        io::stamp(t.path(), now);
        const io::Stamp& was = t.stamp();
        // The size, modification time and inode must match those taken when the table was read;
        // otherwise nothing is added to the journal.
        if (now.size != was.size || now.mtimeNs != was.mtimeNs || now.inode != was.inode)
            throw StorageError("table " + name +
                               " was changed by another program during the transaction; "
                               "nothing was written");
        head.resize(32);
        pread64All(f.fd(), head.data(), 32, 0, t.path());
        if (t.diskSize() > dataEnd) {
            tail.resize(size_t(t.diskSize() - dataEnd));
            pread64All(f.fd(), tail.data(), tail.size(), off_t(dataEnd), t.path());
        }
    }
    put<uint32_t>(j, uint32_t(name.size()));
    j += name;
    put<uint64_t>(j, t.diskSize());
    // One range for the header, one per rewritten record, and one for the tail when there is one.
    uint32_t ranges = 1 + uint32_t(before.size()) + (tail.empty() ? 0 : 1);
    put<uint32_t>(j, ranges);
    put<uint64_t>(j, 0);
    put<uint32_t>(j, 32);
    j += head;
    for (auto& [recno, bytes] : before) {
        // Record numbers start at 1: recno 3 with a 100-byte header and 50-byte records starts at
        // offset 200.
        put<uint64_t>(j, uint64_t(t.headerLength()) + uint64_t(recno - 1) * t.recordLength());
        put<uint32_t>(j, uint32_t(bytes->size()));
        j += *bytes;
    }
    if (!tail.empty()) {
        put<uint64_t>(j, dataEnd);
        put<uint32_t>(j, uint32_t(tail.size()));
        j += tail;
    }
    ++tables_;
}

void CommitJournal::write(bool& created)
{
    // Layout on disk: magic, table count, the table entries, a checksum of everything before it,
    // then the end marker.
    std::string j(kJournalMagic, sizeof kJournalMagic - 1);
    put<uint32_t>(j, tables_);
    j += body_;
    put<uint64_t>(j, fnv1a(j.data(), j.size()));
    j.append(kJournalEnd, sizeof kJournalEnd - 1);
    {
        io::File jf(path(), O_WRONLY | O_CREAT | O_TRUNC);
        // created is set once the file has been opened, before the write, so a throw from the
        // write still leaves the caller aware that a file exists.
        created = true;
        jf.writeAt(0, j.data(), j.size());
        jf.sync();
    }
    // Syncing the folder makes the journal's directory entry durable before any table is touched.
    io::syncFolder(folder_);
}

void CommitJournal::remove()
{
    io::removeFile(path());
    io::syncFolder(folder_);
}

int CommitJournal::rollBack(const std::function<void(const std::string&)>& restored)
{
    std::string j;
    try {
        j = io::readAll(path());
    } catch (const StorageError&) {
        return -1;
    }
    size_t endLen = sizeof kJournalEnd - 1;
    size_t magicLen = sizeof kJournalMagic - 1;
    // A journal is whole only with the magic at the start, the end marker at the end, and a
    // matching checksum over everything before the stored sum.
    bool complete = j.size() >= magicLen + 8 + endLen && j.compare(0, magicLen, kJournalMagic) == 0 &&
                    j.compare(j.size() - endLen, endLen, kJournalEnd) == 0;
    if (complete) {
        uint64_t sum;
        std::memcpy(&sum, j.data() + j.size() - endLen - 8, 8);
        complete = sum == fnv1a(j.data(), j.size() - endLen - 8);
    }
    if (!complete) {
        // Killed while writing the journal: no table was touched yet.
        remove();
        return -1;
    }
    size_t pos = magicLen;
    uint32_t tables = 0;
    get(j, pos, tables);
    for (uint32_t k = 0; k < tables; ++k) {
        uint32_t nameLen = 0, ranges = 0;
        uint64_t origSize = 0;
        get(j, pos, nameLen);
        std::string name = j.substr(pos, nameLen);
        pos += nameLen;
        get(j, pos, origSize);
        get(j, pos, ranges);
        // Each table is reopened in the journal's folder by its stored file name.
        io::File f(folder_ / name, O_RDWR);
        for (uint32_t r = 0; r < ranges; ++r) {
            uint64_t off = 0;
            uint32_t len = 0;
            get(j, pos, off);
            get(j, pos, len);
            if (::pwrite(f.fd(), j.data() + pos, len, off_t(off)) != ssize_t(len))
                throw StorageError("cannot roll back " + name + ": " + std::strerror(errno));
            io::countWritten(name, len);
            pos += len;
        }
        // Truncating to the original size drops anything the commit appended; the data is synced
        // before the table is reported as restored.
        if (::ftruncate(f.fd(), off_t(origSize)) != 0 || ::fdatasync(f.fd()) != 0)
            throw StorageError("cannot roll back " + name + ": " + std::strerror(errno));
        restored(name);
    }
    // The journal is left in place; removing it is up to the caller.
    return int(tables);
}

} // namespace lirma::storage
