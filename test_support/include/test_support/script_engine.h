#pragma once
// Wine's VBScript engine as the tests run it (Windows builds only).

#include <chrono>
#include <string>
#include <vector>

namespace test_support {

struct EngineRun {
    unsigned long exitCode;
    std::vector<std::string> output;  // what the script echoed, in UTF-8
};

// Runs `cscript //nologo` on the script at `scriptPath` with `arguments`,
// its output caught in a file in `outputFolder` (beside the script when it is
// empty). Throws std::runtime_error when it has not ended within `timeout`.
EngineRun RunScriptEngine(const std::string& scriptPath, const std::vector<std::string>& arguments = {},
                          std::chrono::milliseconds timeout = std::chrono::minutes(2),
                          const std::string& outputFolder = {});

// The lines of a UTF-16 text file (a mark at its start is dropped), in UTF-8.
std::vector<std::string> Utf16FileLines(const std::string& path);

}  // namespace test_support
