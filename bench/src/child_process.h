#pragma once

#include <string>
#include <vector>

namespace bench {

struct ChildRun {
    double seconds = 0;    // wall time from spawning to reaping
    long maxRssKiB = 0;    // the child's peak resident memory
};

// Runs `argv` (argv[0] is the program's path) with standard output discarded
// and waits for it. Throws std::runtime_error unless it exits with 0.
//
// The child is spawned without copying this process's memory, yet Linux
// still counts this process's peak resident memory into the child's figure
// (it is recorded when the child replaces its image), so the caller must
// keep its own memory small for the child's figure to mean anything.
ChildRun RunChild(const std::vector<std::string>& argv);

// The best wall time and the highest peak memory of `runs` runs.
ChildRun BestOf(int runs, const std::vector<std::string>& argv);

}  // namespace bench
