// Waiting for a lock on a shared file without waiting forever, and telling who holds it.
//
// Locks are open-file-description locks (F_OFD_SETLK): they exclude other processes and other
// descriptors of this one, and go when the descriptor is closed or its process dies. A
// workstation that hangs while holding one must not hang every other: a wait ends at a deadline,
// and the holder (host and process id, written into the lock file when it took the lock) is
// named in the error.
//
// No Qt here: the storage engine uses it too.
#pragma once

#include <chrono>
#include <string>
#include <sys/types.h>

namespace lirma::base {

// How long a workstation waits for a lock another one holds, unless configured otherwise.
inline constexpr std::chrono::seconds kDefaultLockWait{30};

struct LockHolder {
    std::string host;
    long pid = 0;
    bool known() const { return pid > 0 && !host.empty(); }
    bool isThisProcess() const;
};

LockHolder ThisProcess();
// Writes this process as the holder at `offset` of the lock file (at most 256 bytes). Best
// effort: a lock file that cannot be written only makes a later message less precise.
void RecordLockHolder(int fd, off_t offset);
LockHolder ReadLockHolder(int fd, off_t offset);
// Clears the record before the lock is let go: no stale name is ever read, and the lock file
// holds nothing that depends on which process wrote last.
void ClearLockHolder(int fd, off_t offset);

enum class LockResult { Locked, Busy, Failed };

// Takes a lock (F_RDLCK or F_WRLCK) on `length` bytes at `start` (0: to the end of the file),
// retrying until `deadline`; Busy when another holder still has it then, Failed (errno set) on
// any other error. A deadline already past makes one attempt.
// `queueByte` (outside the locked range), when given, keeps the waits fair: a waiter holds a
// shared lock on it, and a newcomer that finds waiters lets them go first instead of taking the
// lock the moment it comes free (a process writing in a loop would otherwise starve the others).
LockResult LockRange(int fd, short type, off_t start, off_t length, std::chrono::steady_clock::time_point deadline,
                     off_t queueByte = -1);

} // namespace lirma::base
