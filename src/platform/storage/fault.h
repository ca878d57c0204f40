// Fault injection for crash tests: with LIRMA_FAULT_KILL_AT=N in the environment the
// process kills itself at the N-th file write of a commit (a write is then left half done).
#pragma once

#include <cstddef>

namespace lirma::storage::fault {

// Counts one write step; kills the process when it is the chosen one.
// `halfWrite` is called first so that a torn write is left behind.
void step(void (*halfWrite)(void*) = nullptr, void* arg = nullptr);

// Tests: makes `count` writes to the version area fail, from its `first`-th write on (counted
// from this call); 0 switches it off.
void setVersionWriteFailure(long first, long count, int error);
// Counts one write to the version area; true (errno set) when it is to fail.
bool versionWriteFails();

// Overrides the environment (tests that fork a child); 0 switches injection off.
void setKillAt(long n);

} // namespace lirma::storage::fault
