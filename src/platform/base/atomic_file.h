// Replacing a whole file: the one way the program writes a file over an older one (settings,
// templates, workbooks, tables rewritten by maintenance, copies).
//
// The new content goes to a temporary file beside the target with unbuffered writes, each one
// checked; the file is synced, read back and compared (size and content) and only then renamed
// over the target. On any failure the temporary file is removed and the target is untouched.
// Buffered writers cannot be trusted here: a write that fails for lack of space may be reported
// only at close, or not at all, and a rename would then put an empty file in place of the old one.
//
// No Qt here: the storage engine uses it too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace lirma::base {

enum class ReplaceStep { Write, Sync, Rename };

// Why a file operation failed, for the user (Romanian): "spatiu insuficient pe disc", ...
std::string FileErrorReason(int error);

struct ReplaceResult {
    int error = 0;      // errno of the step that failed (EIO for a failed read-back); 0 on success
    std::string reason; // FileErrorReason(error), or what else went wrong
    bool ok() const { return error == 0; }
    explicit operator bool() const { return ok(); }
};

struct ReplaceOptions {
    // Fails with EEXIST when the target exists (the check and the creation are one step where the
    // file system has hard links).
    bool mustNotExist = false;
    // Permissions of the new file; -1: those of the file replaced, or 0666 less the umask.
    int mode = -1;
    // false: no waiting for the disk (a folder thrown away when the run is interrupted).
    bool sync = true;
    // false: the folder is not synced after the rename. The file is whole either way; only the
    // rename may be undone by a power cut before the file system's next commit. For files whose
    // writer commits a transaction right after (the counters drawn for it), which syncs the
    // journal holding the rename with it.
    bool syncFolder = true;
    // Called before each write, the sync and the rename (the storage's crash tests kill the
    // process there).
    std::function<void(ReplaceStep)> step;
};

class FileSink;
// Replaces `target` with `content`.
ReplaceResult ReplaceFile(const std::filesystem::path& target, std::string_view content,
                          const ReplaceOptions& options = {});
// Replaces `target` with what `fill` writes into the sink; `fill` returning false (or failing the
// sink) abandons the replacement.
ReplaceResult ReplaceFile(const std::filesystem::path& target, const std::function<bool(FileSink&)>& fill,
                          const ReplaceOptions& options = {});

// Where the content of a replacement is written.
class FileSink {
public:
    // Writes all bytes; false, writing nothing more, once a write failed.
    bool write(const void* data, size_t size);
    bool write(std::string_view bytes) { return write(bytes.data(), bytes.size()); }
    // Abandons the replacement (a source that cannot be read, ...).
    void fail(int error, std::string reason = {});
    bool failed() const { return result_.error != 0; }

private:
    friend ReplaceResult ReplaceFile(const std::filesystem::path& target, const std::function<bool(FileSink&)>& fill,
                                     const ReplaceOptions& options);
    FileSink(int fd, const std::filesystem::path& target, const ReplaceOptions& options)
        : fd_(fd), target_(target), options_(options)
    {}
    int fd_;
    const std::filesystem::path& target_;
    const ReplaceOptions& options_;
    uint64_t size_ = 0;
    uint64_t hash_ = 1469598103934665603ull;
    ReplaceResult result_;
};

// Fault injection for tests: the hook is asked at every step of every replacement of this
// process what to do there. Fail makes the step fail with `error`; Lose makes a write report
// success without writing (what a buffered writer does on a full disk). An empty hook switches
// injection off.
struct ReplaceFault {
    enum Kind { None, Fail, Lose } kind = None;
    int error = 0;
};
using ReplaceFaultHook = std::function<ReplaceFault(ReplaceStep step, const std::filesystem::path& target)>;
void SetReplaceFaultHook(ReplaceFaultHook hook);

} // namespace lirma::base
