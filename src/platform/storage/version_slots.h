// The version area of the lock file: a change counter per table that every commit raises, and
// a ring of the records each commit rewrote. Other processes read it to know which tables
// changed, and which records of them, since they last looked.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

namespace lirma::storage {

class VersionSlots {
public:
    // `fd` is the lock file's; `folder` names it in errors.
    void attach(int fd, const std::filesystem::path& folder)
    {
        fd_ = fd;
        folder_ = folder;
    }

    // The version last read for a table key (0: none).
    uint64_t value(const std::string& key) const;
    // True when another commit changed the area since it was last read or written here.
    bool changedOnDisk() const;
    void read();
    uint64_t catalog() const { return catalog_; }

    // The records rewritten in the table `key` by the commits after version `seen` up to
    // `version`; false when they are not all known (the table is then read again whole).
    bool changesBetween(const std::string& key, uint64_t seen, uint64_t version, std::vector<uint32_t>& recnos) const;

    struct Bump {
        std::string key;
        uint32_t count;                        // records of the table after the change
        const std::vector<uint32_t>* changed; // existing records rewritten; null: unknown
    };
    // Raises the version of each table and returns the new ones. Throws StorageError when the
    // area cannot be written: other processes would not see the change.
    std::vector<uint64_t> bump(const std::vector<Bump>& tables, bool catalogChanged);

private:
    void write(const void* data, size_t size, int64_t at) const;

    int fd_ = -1;
    std::filesystem::path folder_;
    uint64_t generation_ = ~0ull;
    uint64_t catalog_ = ~0ull;
    std::unordered_map<std::string, uint64_t> slots_;
};

} // namespace lirma::storage
