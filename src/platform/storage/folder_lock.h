// The lock file of a folder and the byte locks taken on it (see folder_store.h for what each
// byte means). A ByteLock releases its byte when it goes out of scope, so that no path, thrown
// or returned, leaves a lock behind.
#pragma once

#include <chrono>
#include <filesystem>

namespace lirma::storage {

constexpr const char* kLockFileName = "lirma.lck";
constexpr int kPending = 0, kReserved = 1, kShared = 2;
constexpr int kWaiting = 3; // shared by the processes waiting for RESERVED

class LockFile {
public:
    LockFile() = default;
    ~LockFile();
    LockFile(const LockFile&) = delete;
    LockFile& operator=(const LockFile&) = delete;

    void open(const std::filesystem::path& folder);
    int fd() const { return fd_; }
    void setWait(std::chrono::milliseconds wait) { wait_ = wait; }

    // Waits at most the lock wait, then throws LockTimeout naming the holder of the write lock.
    void lockByte(int byte, bool exclusive);
    void unlockByte(int byte);

private:
    std::filesystem::path folder_;
    std::chrono::milliseconds wait_{};
    int fd_ = -1;
};

class ByteLock {
public:
    ByteLock() = default;
    ByteLock(LockFile& file, int byte, bool exclusive) : file_(&file), byte_(byte) { file.lockByte(byte, exclusive); }
    ~ByteLock() { release(); }
    ByteLock(ByteLock&& o) noexcept : file_(o.file_), byte_(o.byte_) { o.file_ = nullptr; }
    ByteLock& operator=(ByteLock&& o) noexcept
    {
        if (this != &o) {
            release();
            file_ = o.file_;
            byte_ = o.byte_;
            o.file_ = nullptr;
        }
        return *this;
    }
    bool held() const { return file_ != nullptr; }
    void release() noexcept
    {
        if (file_)
            file_->unlockByte(byte_);
        file_ = nullptr;
    }

private:
    LockFile* file_ = nullptr;
    int byte_ = -1;
};

// PENDING and SHARED exclusive: no reader, no other writer while files are written. Needs
// RESERVED held. Released SHARED first, then PENDING.
class ExclusiveLock {
public:
    ExclusiveLock() = default;
    explicit ExclusiveLock(LockFile& file) : pending_(file, kPending, true), shared_(file, kShared, true) {}
    void release() noexcept
    {
        shared_.release();
        pending_.release();
    }

private:
    ByteLock pending_;
    ByteLock shared_;
};

} // namespace lirma::storage
