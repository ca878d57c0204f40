/*
 * Counts bytes and calls for reads and writes per file name for the whole process, under one
 * mutex. The key is the lower-case file name without its folder, so files of the same name in
 * different folders share one entry.
 */
#include "io_counters.h"

#include <algorithm>
#include <cctype>
#include <mutex>
#include <unordered_map>

namespace lirma::storage {
namespace {

struct Counters {
    std::mutex guard;
    std::unordered_map<std::string, FileIo> byFile;
};

Counters& counters()
{
    // Built on first use.
    static Counters c;
    return c;
}

std::string keyOf(const std::filesystem::path& file)
{
    std::string name = file.filename().string();
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return name;
}

} // namespace

std::map<std::string, FileIo> IoByFile()
{
    Counters& c = counters();
    const std::lock_guard<std::mutex> lock(c.guard);
    // Copies into a map ordered by name, so callers get a snapshot taken under the lock.
    return {c.byFile.begin(), c.byFile.end()};
}

FileIo IoTotal()
{
    FileIo total;
    // Sums a single snapshot, so the lock is taken only once.
    for (const auto& [name, io] : IoByFile()) {
        total.bytesRead += io.bytesRead;
        total.bytesWritten += io.bytesWritten;
        total.reads += io.reads;
        total.writes += io.writes;
    }
    return total;
}

void ResetIo()
{
    Counters& c = counters();
    const std::lock_guard<std::mutex> lock(c.guard);
    c.byFile.clear();
}

namespace io {

void countRead(const std::filesystem::path& file, uint64_t bytes)
{
    Counters& c = counters();
    // The key is built before locking, which keeps the time under the lock short.
    const std::string key = keyOf(file);
    const std::lock_guard<std::mutex> lock(c.guard);
    // The first count for a file creates its entry.
    FileIo& f = c.byFile[key];
    f.bytesRead += bytes;
    ++f.reads;
}

void countWritten(const std::filesystem::path& file, uint64_t bytes)
{
    Counters& c = counters();
    const std::string key = keyOf(file);
    const std::lock_guard<std::mutex> lock(c.guard);
    FileIo& f = c.byFile[key];
    f.bytesWritten += bytes;
    ++f.writes;
}

} // namespace io
} // namespace lirma::storage
