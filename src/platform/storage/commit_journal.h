// The commit journal: the previous bytes of everything a commit is about to write, synced
// before the first table is touched. Removing it is the commit point; a journal found
// without a live writer is rolled back by putting those bytes back.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

namespace lirma::storage {

class TableFile;

constexpr const char* kJournalFileName = "lirma.jnl";

class CommitJournal {
public:
    explicit CommitJournal(std::filesystem::path folder) : folder_(std::move(folder)) {}

    bool exists() const;
    // Records the header of `t`, the committed bytes of the records the commit rewrites
    // (`before`: recno -> bytes) and whatever follows its committed records. Throws, writing
    // nothing, when another program changed the file since it was read.
    void add(const TableFile& t, const std::map<uint32_t, const std::string*>& before);
    // Writes the journal and syncs it and the folder. `created` turns true once the file exists.
    void write(bool& created);
    // Deletes the journal and syncs the folder.
    void remove();

    // Puts back the bytes of a complete journal, calling `restored` with the file name of each
    // table done, and returns how many tables it names; the caller then removes it. Returns -1
    // when there is nothing to roll back (a journal cut short is deleted: no table was touched).
    int rollBack(const std::function<void(const std::string& fileName)>& restored);

private:
    std::filesystem::path path() const { return folder_ / kJournalFileName; }

    std::filesystem::path folder_;
    std::string body_;
    uint32_t tables_ = 0;
};

} // namespace lirma::storage
