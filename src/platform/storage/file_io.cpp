/*
 * Wraps POSIX reads and writes for the storage layer and turns each failure into a StorageError
 * that names the path and gives the errno text. Every read and write is reported to the I/O
 * counters. Each File write, truncate and sync first passes through fault::step, so crash tests
 * can kill the process there and leave half of a write behind. Bulk-writing mode is a process-wide
 * atomic flag: it skips fdatasync, the folder fsync and the synced replacement, and one sync()
 * runs when it is switched off.
 */
#include "file_io.h"

#include "bulk_writing.h"
#include "fault.h"
#include "io_counters.h"

#include "platform/base/atomic_file.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lirma::storage::io {
namespace {
StorageError sysError(const std::string& what, const std::filesystem::path& p)
{
    return StorageError(what + " " + p.string() + ": " + std::strerror(errno));
}
} // namespace

// Returns false whenever stat fails, for any reason, not only for a missing file; out is left
// untouched then.
bool stamp(const std::filesystem::path& p, Stamp& out)
{
    struct stat st {};
    if (::stat(p.c_str(), &st) != 0)
        return false;
    out.size = uint64_t(st.st_size);
    // For example, tv_sec 2 and tv_nsec 5 give 2000000005 nanoseconds.
    out.mtimeNs = int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    out.ctimeNs = int64_t(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    out.inode = uint64_t(st.st_ino);
    return true;
}

std::string readAll(const std::filesystem::path& p, Stamp* stOut)
{
    std::string data;
    readInto(p, data, stOut);
    return data;
}

void readInto(const std::filesystem::path& p, std::string& data, Stamp* stOut)
{
    int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw sysError("cannot open", p);
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        throw sysError("cannot read", p);
    }
    data.clear(); // keeps the capacity
    // The buffer takes fstat's size. If the file shrinks meanwhile, the loop ends on a read of 0
    // and the final resize drops the unread tail; growth past this size is not read.
    data.resize(size_t(st.st_size));
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::read(fd, data.data() + done, data.size() - done);
        // A read interrupted by a signal is retried, not reported.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ::close(fd);
            throw sysError("cannot read", p);
        }
        if (n == 0)
            break;
        done += size_t(n);
    }
    data.resize(done);
    countRead(p, done);
    if (stOut) {
        // The size recorded is the byte count actually read, while the times and inode come from
        // the fstat taken before reading.
        stOut->size = done;
        stOut->mtimeNs = int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
        stOut->ctimeNs = int64_t(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
        stOut->inode = uint64_t(st.st_ino);
    }
    ::close(fd);
}

std::string readPrefix(const std::filesystem::path& p, size_t maxBytes, uint64_t& fileSize)
{
    int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw sysError("cannot open", p);
    struct stat st {};
    ::fstat(fd, &st);
    fileSize = uint64_t(st.st_size);
    // Asks for at most maxBytes; a short pread is not retried, and the string is cut to what it
    // returned.
    std::string data(std::min<uint64_t>(maxBytes, fileSize), '\0');
    ssize_t n = ::pread(fd, data.data(), data.size(), 0);
    ::close(fd);
    if (n < 0)
        throw sysError("cannot read", p);
    data.resize(size_t(n));
    countRead(p, uint64_t(n));
    return data;
}

std::string readTableHeader(const std::filesystem::path& p, uint64_t& fileSize)
{
    int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw sysError("cannot open", p);
    struct stat st {};
    ::fstat(fd, &st);
    fileSize = uint64_t(st.st_size);
    std::string data(std::min<uint64_t>(32, fileSize), '\0');
    ssize_t n = ::pread(fd, data.data(), data.size(), 0);
    // The descriptors are read only after a full 32-byte first read. Bytes 8 and 9 hold the header
    // length, little-endian, capped at the file size: 0x61, 0x00 gives 97, so 65 more bytes are
    // read from offset 32.
    if (n == 32) {
        const auto* b = reinterpret_cast<const unsigned char*>(data.data());
        const uint64_t length = std::min<uint64_t>(uint64_t(b[8]) | uint64_t(b[9]) << 8, fileSize);
        if (length > 32) {
            data.resize(size_t(length));
            const ssize_t more = ::pread(fd, data.data() + 32, data.size() - 32, 32);
            // A failing second read makes the whole result a failure; otherwise n counts both
            // reads, and a short second read leaves the string cut to what arrived.
            n = more < 0 ? more : n + more;
        }
    }
    ::close(fd);
    if (n < 0)
        throw sysError("cannot read", p);
    data.resize(size_t(n));
    countRead(p, uint64_t(n));
    return data;
}

File::File(const std::filesystem::path& p, int flags, int mode) : path_(p)
{
    // O_CLOEXEC is always added, so child processes do not inherit the descriptor.
    fd_ = ::open(p.c_str(), flags | O_CLOEXEC, mode);
    if (fd_ < 0)
        throw sysError("cannot open", p);
}

File::~File()
{
    if (fd_ >= 0)
        ::close(fd_);
}

namespace {
struct HalfWrite {
    int fd;
    uint64_t offset;
    const void* data;
    size_t size;
};
void doHalfWrite(void* arg)
{
    auto* h = static_cast<HalfWrite*>(arg);
    // Writes the first half, rounded down, of what was about to be written, so the kill leaves a
    // torn write; a one-byte write leaves nothing.
    if (h->size > 1)
        (void)!::pwrite(h->fd, h->data, h->size / 2, off_t(h->offset));
}
} // namespace

void File::writeAt(uint64_t offset, const void* data, size_t size)
{
    HalfWrite hw{fd_, offset, data, size};
    // The fault step runs before any byte is written, and the counters record the full size up
    // front, even if the write then fails.
    fault::step(doHalfWrite, &hw);
    countWritten(path_, size);
    const char* p = static_cast<const char*>(data);
    // pwrite may write fewer bytes than asked, so the loop advances the pointer and offset until
    // all are written; a 0 return is treated as an error rather than looping.
    while (size > 0) {
        ssize_t n = ::pwrite(fd_, p, size, off_t(offset));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            throw sysError("cannot write", path_);
        p += n;
        offset += uint64_t(n);
        size -= size_t(n);
    }
}

void File::truncate(uint64_t size)
{
    fault::step();
    if (::ftruncate(fd_, off_t(size)) != 0)
        throw sysError("cannot truncate", path_);
}

void File::sync()
{
    fault::step();
    // In bulk mode the step still counts, but no data sync happens here.
    if (bulkWriting())
        return;
    if (::fdatasync(fd_) != 0)
        throw sysError("cannot sync", path_);
}

uint64_t File::size()
{
    struct stat st {};
    if (::fstat(fd_, &st) != 0)
        throw sysError("cannot read", path_);
    return uint64_t(st.st_size);
}

void syncFolder(const std::filesystem::path& folder)
{
    if (bulkWriting())
        return;
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A folder that cannot be opened is skipped without an error.
    if (fd < 0)
        return;
    ::fsync(fd); // some file systems refuse it on folders: not an error
    ::close(fd);
}

void replaceAtomically(const std::filesystem::path& target, std::string_view content, bool mustNotExist,
                       std::string_view trailer)
{
    base::ReplaceOptions options;
    options.mustNotExist = mustNotExist;
    options.sync = !bulkWriting();
    // Every step ReplaceFile reports becomes a fault-injection point.
    options.step = [](base::ReplaceStep) { fault::step(); };
    const base::ReplaceResult r = base::ReplaceFile(
        target, [&](base::FileSink& sink) { return sink.write(content) && (trailer.empty() || sink.write(trailer)); },
        options);
    if (r) {
        countWritten(target, content.size() + trailer.size());
        return;
    }
    // EEXIST under mustNotExist gets its own message; other failures carry the reason ReplaceFile
    // gives.
    if (mustNotExist && r.error == EEXIST)
        throw StorageError("table file " + target.string() + " already exists");
    throw StorageError((mustNotExist ? "cannot create " : "cannot replace ") + target.string() + ": " + r.reason);
}

void removeFile(const std::filesystem::path& p)
{
    if (::unlink(p.c_str()) != 0 && errno != ENOENT)
        throw sysError("cannot delete", p);
}

} // namespace lirma::storage::io

namespace lirma::storage {
namespace {
std::atomic<bool> bulk{false};
}

void setBulkWriting(bool on)
{
    // exchange returns the previous state, so only a switch from on to off runs sync(); switching
    // off twice syncs once.
    const bool was = bulk.exchange(on);
    if (was && !on)
        ::sync();
}

bool bulkWriting() { return bulk.load(std::memory_order_relaxed); }

} // namespace lirma::storage
