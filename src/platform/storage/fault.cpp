/*
 * Counts write steps so crash tests can kill the process at a chosen one, and counts version-area
 * writes so a chosen run of them fails with a given errno.
 */
#include "fault.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <unistd.h>

namespace lirma::storage::fault {
namespace {
long& target()
{
    // Read once, on first use; a missing or unparsable variable gives 0, which switches injection
    // off.
    static long value = [] {
        const char* s = std::getenv("LIRMA_FAULT_KILL_AT");
        return s ? std::atol(s) : 0L;
    }();
    return value;
}
long counter = 0;
struct {
    long first = 0, count = 0, seen = 0;
    int error = 0;
} versionFailure;
} // namespace

void setVersionWriteFailure(long first, long count, int error)
{
    versionFailure = {first, count, 0, error};
}

bool versionWriteFails()
{
    if (versionFailure.first <= 0)
        return false;
    const long n = ++versionFailure.seen;
    // With first 3 and count 2, writes 3 and 4 fail, while writes 1, 2, 5 and later succeed.
    if (n < versionFailure.first || n >= versionFailure.first + versionFailure.count)
        return false;
    errno = versionFailure.error;
    return true;
}

void setKillAt(long n)
{
    target() = n;
    counter = 0;
}

void step(void (*halfWrite)(void*), void* arg)
{
    if (target() <= 0)
        return;
    if (++counter != target())
        return;
    if (halfWrite)
        halfWrite(arg);
    ::kill(::getpid(), SIGKILL);
    ::_exit(137);
}

} // namespace lirma::storage::fault
