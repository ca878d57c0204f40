// What this process read from and wrote to the files of its data folders, by file. A network
// share makes every byte read the slow part, so the benchmarks print these beside the times.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

namespace lirma::storage {

struct FileIo {
    uint64_t bytesRead = 0;
    uint64_t bytesWritten = 0;
    uint64_t reads = 0;  // read calls
    uint64_t writes = 0; // write calls (a whole file replaced counts once)
};

// By lower-case file name ("gospodar.dbf", the journal, the version file ...), since ResetIo.
std::map<std::string, FileIo> IoByFile();
FileIo IoTotal();
void ResetIo();

namespace io {
void countRead(const std::filesystem::path& file, uint64_t bytes);
void countWritten(const std::filesystem::path& file, uint64_t bytes);
} // namespace io

} // namespace lirma::storage
