#pragma once
// A program run for its wall time and its own peak memory.

#include <string>
#include <vector>

namespace bench {

struct MeasuredRun {
    int exitCode = -1;      // -1: ended by a signal
    double seconds = 0;     // wall time from the start to its end
    long peakRssKiB = 0;    // its peak resident memory (ru_maxrss of wait4)
    std::string output;     // standard output
    std::string error;      // standard error
};

// Runs `argv` (argv[0] a program's path) with this process's environment,
// where `environment` ("NAME=value") adds or replaces variables, its input
// empty, and waits for it with wait4.
//
// The peak is the program's own, not this process's: the child is forked
// (not spawned in this process's memory, which Linux would count into the
// child's peak when it replaces its image) and resets its peak to what it
// holds (/proc/self/clear_refs) before it starts the program. What it holds
// then is this process's private memory at the fork, so the figure means
// something only for programs that need more than this process holds.
MeasuredRun RunMeasured(const std::vector<std::string>& argv, const std::vector<std::string>& environment);

}  // namespace bench
