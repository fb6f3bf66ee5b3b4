#pragma once

#include <string>
#include <utility>

namespace rtl {

// What replacing the file under a path with a new one means there.
struct ReplacementTarget {
    enum class Kind {
        kInPlace,       // not a regular file (a device such as NUL): written directly
        kNewFile,       // nothing there yet
        kExistingFile,  // a regular file; `path` is its own, links resolved
    };
    Kind kind;
    std::string path;
};

// What a path names, as the platform sees it.
struct PathFacts {
    enum class What {
        kNothing,
        kDanglingLink,  // a symbolic link to nothing yet
        kRegularFile,
        kOther,         // a device such as NUL, a pipe
    };
    What what;
    std::string ownPath;  // of a regular file: its own path, links resolved
};

// Looks at what `path` names. An existing file that may not be changed (or,
// on Windows, not be replaced) is refused with the IoError opening it for
// writing gives.
PathFacts InspectPath(const std::string& path);

// What replacing the file under `path` means, from what the platform sees.
ReplacementTarget InspectReplacementTarget(const std::string& path);

void RemoveFile(const std::string& path) noexcept;

// A new file made beside a target, removed again when this goes unless it
// was kept.
class PendingFile {
public:
    PendingFile() = default;
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;
    ~PendingFile()
    {
        if (!path_.empty()) RemoveFile(path_);
    }

    void Adopt(std::string path) { path_ = std::move(path); }
    const std::string& Path() const { return path_; }
    // It is no longer this object's to remove: it took the target's place,
    // or it is the only copy left of what it holds.
    void Keep() noexcept { path_.clear(); }

private:
    std::string path_;
};

// Puts the closed file `replacement` in the target's place in one step and
// makes that step durable, as the file's contents already are; it keeps an
// existing file's attributes and access rights. A failure is an IoError,
// after which the earlier file is under the target's name as it was and
// `replacement` is still to be removed; only when neither file could be put
// under that name are both kept beside it, each under a name of its own.
void PutInPlace(PendingFile& replacement, const ReplacementTarget& target);

// The running process's id: no other process running now has it, so a name
// made with it is taken by no other run.
unsigned long ProcessId() noexcept;

}  // namespace rtl
