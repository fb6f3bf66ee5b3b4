#pragma once

#include <string>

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

// Puts the closed file `replacement` in the target's place in one step and
// makes that step durable, as the file's contents already are; it keeps an
// existing file's attributes and access rights.
void PutInPlace(const std::string& replacement, const ReplacementTarget& target);

void RemoveFile(const std::string& path) noexcept;

// The running process's id: no other process running now has it, so a name
// made with it is taken by no other run.
unsigned long ProcessId() noexcept;

}  // namespace rtl
