// The backup archive: a count of members, then for each member its file name, its size and its
// content as one zlib stream (all integers 32-bit little-endian). No compressed length is stored:
// a reader inflates the member and goes on right after the end of its stream.
//
// The reader trusts nothing in the file: counts, lengths and sizes are bounded, names must be
// plain file names, every member must inflate to exactly its size with its checksum right, and
// the archive must end after the last member. Anything else fails the whole extraction.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

namespace lirma::maintenance {

// Extension of the archives of this edition (".l24"), also the default extension of the dialogs.
inline constexpr char kArchiveExtension[] = ".l24";

// Bounds of what a reader accepts.
inline constexpr uint32_t kMaxMembers = 10000;
inline constexpr uint32_t kMaxNameLength = 255;

struct ArchiveMember {
    QString name;
    uint64_t size = 0;
};

struct ArchiveResult {
    bool ok = false;
    QString error; // why it failed (for the log and the command line; the user sees the fixed texts)
    std::vector<ArchiveMember> members;
};

// Writes the archive of `files` (paths; each member is named after the file without its folder)
// over `target`: into a temporary file beside it, every write checked, synced, read back and then
// renamed over it. On failure an earlier file at `target` is left as it was. `step` is called
// after each member.
ArchiveResult WriteArchive(const QString& target, const QStringList& files, const std::function<void()>& step = {});

// Writes every member of `archive` into the empty folder `folder`, or nothing usable: on failure
// the files already written there are removed. `step` is called after each member.
ArchiveResult ExtractArchive(const QString& archive, const QString& folder, const std::function<void()>& step = {});

// The same checks without writing anything (the members and their sizes).
ArchiveResult ListArchive(const QString& archive);

// Whether a member name is a plain file name that may be written into a folder: not empty, no
// folder separators, drive letters, "..", control characters, and not a lock file (the storage
// engine's lock and journal, a ".lock").
bool IsSafeMemberName(const QString& name);

} // namespace lirma::maintenance
