#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace bench {

struct ChildRun {
    double seconds = 0;     // wall time from spawning to reaping
    double cpuSeconds = 0;  // the child's user and system time
    long maxRssKiB = 0;     // the child's peak resident memory
};

// Runs `argv` (argv[0] is the program's path) with standard output discarded
// (standard error too, or into `errorFile` when given) and waits for it.
// Throws std::runtime_error unless it exits with 0.
//
// The child is spawned without copying this process's memory, yet Linux
// still counts this process's peak resident memory into the child's figure
// (it is recorded when the child replaces its image), so the caller must
// keep its own memory small for the child's figure to mean anything.
ChildRun RunChild(const std::vector<std::string>& argv, const std::string& errorFile = "");

// The instructions `argv` executes, counted by valgrind's callgrind (the
// same figure on every run, however busy the machine); nothing when valgrind
// is not installed.
std::optional<std::uint64_t> CountInstructions(const std::vector<std::string>& argv, const std::string& scratchFile);

}  // namespace bench
