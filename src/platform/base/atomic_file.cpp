/*
 * Replaces a file by writing a temporary file beside it, syncing and closing it, and reading it
 * back to compare its size and FNV-1a hash with what was written. Only then does it rename the
 * temporary file over the target, or hard-link it when the target must not exist. FileSink counts
 * and hashes everything the filler gives it and keeps only its first failure. A process-wide hook,
 * behind a mutex, can fail the Write, Sync or Rename steps or make writes lose their bytes. A
 * per-call callback is told each step, and failures come back as a ReplaceResult with an errno and
 * a Romanian reason.
 */
#include "platform/base/atomic_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace lirma::base {

namespace {

// Guards faultHook, which SetReplaceFaultHook sets and every step reads.
std::mutex hookMutex;
ReplaceFaultHook faultHook;

// With no hook installed, returns a default-constructed ReplaceFault.
ReplaceFault injected(ReplaceStep step, const std::filesystem::path& target)
{
    std::lock_guard<std::mutex> lock(hookMutex);
    return faultHook ? faultHook(step, target) : ReplaceFault{};
}

// A 64-bit FNV-1a step that works one byte at a time, so hashing a file in blocks gives the same
// value as hashing it whole. That lets the sink and verify agree.
uint64_t fnv1a(uint64_t h, const char* p, size_t n)
{
    for (size_t i = 0; i < n; ++i) {
        h ^= static_cast<unsigned char>(p[i]);
        h *= 1099511628211ull;
    }
    return h;
}

// An error of 0 becomes EIO, so a failure always carries an errno. An empty reason falls back to
// FileErrorReason.
ReplaceResult failure(int error, std::string reason = {})
{
    ReplaceResult r;
    r.error = error ? error : EIO;
    r.reason = reason.empty() ? FileErrorReason(r.error) : std::move(reason);
    return r;
}

// Runs the caller's step hook and the injected fault of a step other than a write.
ReplaceResult stepOf(ReplaceStep step, const std::filesystem::path& target, const ReplaceOptions& options)
{
    if (options.step)
        options.step(step);
    const ReplaceFault f = injected(step, target);
    if (f.kind == ReplaceFault::Fail)
        return failure(f.error);
    return {};
}

// Best effort, so that the rename itself survives a crash. A bare file name syncs the current
// folder, and an open failure is ignored.
void syncFolderOf(const std::filesystem::path& target)
{
    std::filesystem::path folder = target.parent_path();
    if (folder.empty())
        folder = ".";
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd); // some file systems refuse it on folders: not an error
    ::close(fd);
}

// Reads the written file back through a descriptor of its own: what a reader will find.
ReplaceResult verify(const std::filesystem::path& temp, uint64_t size, uint64_t hash)
{
    // Example: the sink counted 100 bytes but a Lose fault dropped 40, so 60 are read back and the
    // reason reads "(60 din 100 octeti)".
    const int fd = ::open(temp.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return failure(errno);
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int e = errno;
        ::close(fd);
        return failure(e);
    }
    uint64_t readSize = 0;
    uint64_t h = 1469598103934665603ull;
    char block[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd, block, sizeof block);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int e = errno;
            ::close(fd);
            return failure(e);
        }
        if (n == 0)
            break;
        h = fnv1a(h, block, size_t(n));
        readSize += uint64_t(n);
    }
    ::close(fd);
    if (uint64_t(st.st_size) != size || readSize != size || h != hash)
        return failure(EIO, "fisierul scris nu contine ce s-a scris in el (" + std::to_string(readSize) + " din " +
                                std::to_string(size) + " octeti)");
    return {};
}

std::filesystem::path temporaryBeside(const std::filesystem::path& target)
{
    // The generator is per thread, and names look like "<target>.tmp<pid>_<n>" with n below
    // 1000000. The O_EXCL open in ReplaceFile then fails on a name clash instead of reusing a
    // file.
    static thread_local std::mt19937 random(std::random_device{}());
    std::filesystem::path temp = target;
    temp += ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(random() % 1000000);
    return temp;
}

} // namespace

// 0 gives an empty reason; codes not listed here get the C library's strerror text.
std::string FileErrorReason(int error)
{
    switch (error) {
    case 0:
        return {};
    case ENOSPC:
        return "spatiu insuficient pe disc";
#ifdef EDQUOT
    case EDQUOT:
        return "spatiu insuficient pe disc (cota utilizatorului este depasita)";
#endif
    case EFBIG:
        return "fisierul depaseste marimea permisa";
    case EROFS:
        return "discul este protejat la scriere";
    case EACCES:
    case EPERM:
        return "acces interzis";
    case ENOENT:
        return "folderul nu exista";
    case EIO:
        return "eroare de citire sau scriere pe disc";
    default:
        return std::strerror(error);
    }
}

// The size and hash are updated before the bytes are written, so a Lose fault reports success
// while verify later finds the file short. A write that returns 0 is taken as ENOSPC.
bool FileSink::write(const void* data, size_t size)
{
    if (failed())
        return false;
    if (options_.step)
        options_.step(ReplaceStep::Write);
    const ReplaceFault f = injected(ReplaceStep::Write, target_);
    if (f.kind == ReplaceFault::Fail) {
        fail(f.error);
        return false;
    }
    const char* p = static_cast<const char*>(data);
    hash_ = fnv1a(hash_, p, size);
    size_ += size;
    if (f.kind == ReplaceFault::Lose)
        return true;
    while (size > 0) {
        const ssize_t n = ::write(fd_, p, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            fail(n < 0 ? errno : ENOSPC);
            return false;
        }
        p += n;
        size -= size_t(n);
    }
    return true;
}

// Only the first failure is kept; later calls leave it unchanged.
void FileSink::fail(int error, std::string reason)
{
    if (failed())
        return;
    result_ = failure(error, std::move(reason));
}

ReplaceResult ReplaceFile(const std::filesystem::path& target, std::string_view content, const ReplaceOptions& options)
{
    return ReplaceFile(
        target, [content](FileSink& sink) { return sink.write(content); }, options);
}

ReplaceResult ReplaceFile(const std::filesystem::path& target, const std::function<bool(FileSink&)>& fill,
                          const ReplaceOptions& options)
{
    // The step order below is fill, Sync, fsync, close, verify, Rename. The first failure discards
    // the temporary file and returns.
    if (target.empty())
        return failure(ENOENT);
    struct stat old {};
    const bool existed = ::stat(target.c_str(), &old) == 0;
    if (options.mustNotExist && existed)
        return failure(EEXIST);

    const std::filesystem::path temp = temporaryBeside(target);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return failure(errno);
    ReplaceResult result;
    // The temporary file goes whatever happens below, unless it became the target.
    bool tempExists = true;
    auto discard = [&] {
        if (tempExists)
            ::unlink(temp.c_str());
        tempExists = false;
    };

    // An explicit mode wins. Otherwise the old file's permission bits and, where allowed, its
    // owner are copied; a new file keeps 0666 as reduced by the umask.
    if (options.mode >= 0)
        ::fchmod(fd, mode_t(options.mode));
    else if (existed) {
        ::fchmod(fd, old.st_mode & 07777);
        if (old.st_uid != ::geteuid() || old.st_gid != ::getegid())
            (void)!::fchown(fd, old.st_uid, old.st_gid); // kept when allowed (root on a shared folder)
    }

    FileSink sink(fd, target, options);
    const bool filled = fill(sink);
    // A filler that returns false without failing the sink still fails the whole replace, with
    // EIO.
    if (!sink.failed() && !filled)
        sink.fail(EIO, "continutul nu a putut fi pregatit");
    result = sink.result_;
    if (result.ok())
        result = stepOf(ReplaceStep::Sync, target, options);
    if (result.ok() && options.sync && ::fsync(fd) != 0)
        result = failure(errno);
    if (::close(fd) != 0 && result.ok())
        result = failure(errno); // network file systems report late write errors here
    if (result.ok())
        result = verify(temp, sink.size_, sink.hash_);
    if (result.ok())
        result = stepOf(ReplaceStep::Rename, target, options);
    if (!result.ok()) {
        discard();
        return result;
    }

    // When the target must not exist, it is hard-linked instead of renamed.
    if (options.mustNotExist) {
        // link() fails when the target exists: a file created meanwhile by another process is kept.
        if (::link(temp.c_str(), target.c_str()) != 0) {
            const int e = errno;
            std::error_code ec;
            // Falls back to rename only on file systems without hard links, and only while the
            // target is still absent.
            if ((e == EPERM || e == ENOTSUP || e == EOPNOTSUPP || e == ENOSYS) &&
                !std::filesystem::exists(target, ec)) {
                // No hard links on this file system (some network shares).
                if (::rename(temp.c_str(), target.c_str()) == 0) {
                    tempExists = false;
                    if (options.sync && options.syncFolder)
                        syncFolderOf(target);
                    return {};
                }
                const int e2 = errno;
                discard();
                return failure(e2);
            }
            discard();
            return failure(e);
        }
        // The link succeeded, so the target now holds the data and the temporary name is only
        // removed.
        discard();
    } else if (::rename(temp.c_str(), target.c_str()) != 0) {
        const int e = errno;
        discard();
        return failure(e);
    }
    tempExists = false;
    if (options.sync && options.syncFolder)
        syncFolderOf(target);
    return {};
}

void SetReplaceFaultHook(ReplaceFaultHook hook)
{
    std::lock_guard<std::mutex> lock(hookMutex);
    faultHook = std::move(hook);
}

} // namespace lirma::base
