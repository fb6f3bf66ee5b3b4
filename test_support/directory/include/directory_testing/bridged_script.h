#pragma once
// Runs a written script under Wine's cscript against the tests' directory
// server: the bridge goes in front of it, a GetObject that binds through
// the bridge and a ChrW that works (Wine's is empty).

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "directory_testing/test_directory.h"

namespace directory_testing {

struct BridgedRun {
    unsigned long exitCode;
    std::vector<std::string> output;  // what the script echoed, in UTF-8
    // The calls that reached the bridge, one a line in UTF-8:
    // call, distinguished name, what it names, outcome (0x… as Err.Number), separated by tabs.
    std::vector<std::string> record;
};

// The run's output and calls, one a line, for a failing test's message.
std::string Describe(const BridgedRun& run);

// What a script that runs to its end echoes last; a script that stops at an
// error never gets there (Wine's engine reports nothing then).
inline constexpr std::string_view kEndMarker = "<Skriptende>";
std::string WithEndMarker(std::string_view script);

// Runs `script` (ANSI text, as the programs write it) bound as `account`,
// from `folder`, which holds nothing of the run's but the script and what
// it makes; throws std::runtime_error when it has not ended within `timeout`.
BridgedRun RunBridged(std::string_view script, const Account& account, const std::string& folder,
                      const std::vector<std::string>& arguments = {},
                      std::chrono::milliseconds timeout = std::chrono::minutes(2));

// The same with `folder` write-protected while the script runs: it can make
// no file beside itself.
BridgedRun RunBridgedWriteProtected(std::string_view script, const Account& account, const std::string& folder,
                                    const std::vector<std::string>& arguments = {});

}  // namespace directory_testing
