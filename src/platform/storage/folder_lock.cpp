#include "folder_lock.h"

#include "storage.h"

#include "platform/base/file_lock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace lirma::storage {
namespace {
// Who took the write lock last: the one to name when a wait for it gives up.
constexpr off_t kHolderAt = 256;
} // namespace

LockFile::~LockFile()
{
    if (fd_ >= 0)
        ::close(fd_);
}

void LockFile::open(const std::filesystem::path& folder)
{
    folder_ = folder;
    auto lockPath = folder / kLockFileName;
    fd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd_ < 0)
        throw StorageError("cannot open the lock file " + lockPath.string() + ": " + std::strerror(errno));
}

void LockFile::lockByte(int byte, bool exclusive)
{
    const auto deadline = std::chrono::steady_clock::now() + wait_;
    switch (base::LockRange(fd_, short(exclusive ? F_WRLCK : F_RDLCK), byte, 1, deadline,
                            byte == kReserved ? kWaiting : -1)) {
    case base::LockResult::Locked:
        if (byte == kReserved && exclusive)
            base::RecordLockHolder(fd_, kHolderAt);
        return;
    case base::LockResult::Busy: {
        // While this process holds the write lock itself it waits for readers, who leave no name.
        base::LockHolder holder = base::ReadLockHolder(fd_, kHolderAt);
        if (holder.isThisProcess())
            holder = {};
        throw LockTimeout(holder.host, holder.pid);
    }
    case base::LockResult::Failed:
        break;
    }
    throw StorageError("cannot lock the data folder " + folder_.string() + ": " + std::strerror(errno));
}

void LockFile::unlockByte(int byte)
{
    if (byte == kReserved)
        base::ClearLockHolder(fd_, kHolderAt);
    struct flock fl {};
    fl.l_type = F_UNLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = byte;
    fl.l_len = 1;
    ::fcntl(fd_, F_OFD_SETLK, &fl);
}

} // namespace lirma::storage
