/*
 * Keeps a holder record in a fixed 256-byte slot of the lock file and takes locks with a deadline.
 * The record is the magic prefix, the pid, a space and the host name, padded with zero bytes.
 * RecordLockHolder writes it, ClearLockHolder zeroes it, and ReadLockHolder parses it, giving an
 * empty holder for anything else. LockRange retries a non-blocking F_OFD_SETLK with growing sleeps
 * until the deadline. It may hold a shared lock on a queue byte while it waits, and every return
 * path lets that lock go.
 */
#include "platform/base/file_lock.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

namespace lirma::base {

namespace {

constexpr size_t kHolderSize = 256;
constexpr char kHolderMagic[] = "LIRMA-HOLDER ";

} // namespace

bool LockHolder::isThisProcess() const
{
    const LockHolder me = ThisProcess();
    // Both fields are compared because process ids of different hosts can coincide.
    return pid == me.pid && host == me.host;
}

LockHolder ThisProcess()
{
    LockHolder h;
    char name[128] = {};
    // Passing one byte less than the buffer leaves its last byte zero, so a truncated name is
    // still terminated.
    if (::gethostname(name, sizeof name - 1) == 0)
        h.host = name;
    // "?" keeps the host non-empty, so known() can still be true.
    if (h.host.empty())
        h.host = "?";
    h.pid = long(::getpid());
    return h;
}

void RecordLockHolder(int fd, off_t offset)
{
    const LockHolder me = ThisProcess();
    std::string record = kHolderMagic + std::to_string(me.pid) + " " + me.host;
    // Pads with zeros, or cuts a long host name, so the record fills exactly one slot.
    record.resize(kHolderSize, '\0');
    (void)!::pwrite(fd, record.data(), record.size(), offset);
}

void ClearLockHolder(int fd, off_t offset)
{
    // The whole slot is zeroed, not just the prefix, so no part of an older name remains.
    const char zeros[kHolderSize] = {};
    (void)!::pwrite(fd, zeros, sizeof zeros, offset);
}

LockHolder ReadLockHolder(int fd, off_t offset)
{
    // The extra zero byte keeps the buffer terminated even when all 256 bytes are text.
    char buffer[kHolderSize + 1] = {};
    const ssize_t n = ::pread(fd, buffer, kHolderSize, offset);
    LockHolder h;
    const size_t magic = sizeof kHolderMagic - 1;
    // At least one byte must follow the prefix.
    if (n <= ssize_t(magic) || std::memcmp(buffer, kHolderMagic, magic) != 0)
        return h;
    // strnlen stops at the first padding zero and never passes the slot.
    const std::string rest(buffer + magic, strnlen(buffer + magic, kHolderSize - magic));
    const size_t space = rest.find(' ');
    if (space == std::string::npos)
        return h;
    try {
        // A pid that is not a number or is out of range throws, and the whole record is then
        // treated as unknown.
        h.pid = std::stol(rest.substr(0, space));
    } catch (...) {
        return {};
    }
    // The host is everything after the first space.
    h.host = rest.substr(space + 1);
    return h;
}

LockResult LockRange(int fd, short type, off_t start, off_t length, std::chrono::steady_clock::time_point deadline,
                     off_t queueByte)
{
    // Polled with short sleeps, as a blocking wait cannot be given a deadline: the holder of a
    // lock here keeps it for one commit or one counter draw, a few milliseconds.
    constexpr auto longest = std::chrono::microseconds(4000);
    // The sleep doubles from 250 us up to the 4 ms cap: 250, 500, 1000, 2000, 4000, 4000...
    auto pause = std::chrono::microseconds(250);
    // Never sleeps past the deadline, and not at all once it has passed.
    auto sleepAtMost = [&](std::chrono::steady_clock::duration d) {
        const auto now = std::chrono::steady_clock::now();
        if (now < deadline)
            std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(d, deadline - now));
    };
    bool queued = false;
    // A one-byte lock at queueByte: F_RDLCK lets many waiters share it, F_UNLCK leaves it.
    auto queue = [&](short how) {
        struct flock q {};
        q.l_type = how;
        q.l_whence = SEEK_SET;
        q.l_start = queueByte;
        q.l_len = 1;
        return ::fcntl(fd, F_OFD_SETLK, &q) == 0;
    };
    auto leaveQueue = [&] {
        if (queued)
            queue(F_UNLCK);
        queued = false;
    };
    if (queueByte >= 0) {
        struct flock probe {};
        probe.l_type = F_WRLCK;
        probe.l_whence = SEEK_SET;
        probe.l_start = queueByte;
        probe.l_len = 1;
        // The probe asks whether a write lock would conflict, which means some other description
        // holds a queue lock, so someone is waiting.
        if (::fcntl(fd, F_OFD_GETLK, &probe) == 0 && probe.l_type != F_UNLCK) {
            // Others wait already: each polls at least this often, so one of them gets in first.
            queued = queue(F_RDLCK);
            sleepAtMost(longest);
        }
    }

    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = start;
    fl.l_len = length;
    for (;;) {
        // The queue byte is let go on success too, so it marks only those still waiting.
        if (::fcntl(fd, F_OFD_SETLK, &fl) == 0) {
            leaveQueue();
            return LockResult::Locked;
        }
        // An interrupted call is retried at once, with no sleep.
        if (errno == EINTR)
            continue;
        // EAGAIN and EACCES mean another holder; any other error is Failed. errno is saved first
        // because leaveQueue's fcntl may change it.
        if (errno != EAGAIN && errno != EACCES) {
            const int e = errno;
            leaveQueue();
            errno = e;
            return LockResult::Failed;
        }
        // The deadline is checked only after an attempt, so a deadline already past still gets one
        // try.
        if (std::chrono::steady_clock::now() >= deadline) {
            leaveQueue();
            return LockResult::Busy;
        }
        // A newcomer joins the queue only once it has itself had to wait.
        if (queueByte >= 0 && !queued)
            queued = queue(F_RDLCK);
        sleepAtMost(pause);
        pause = std::min(pause * 2, longest);
    }
}

} // namespace lirma::base
