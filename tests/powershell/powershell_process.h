#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "test_support/files.h"

namespace powershell_testing {

struct ProcessRun {
    int exitCode = -1;
    std::string output;  // standard output
    std::string error;   // standard error
};

// A program running beside the test: `argv` (argv[0] a program's path) with
// this process's environment, where `environment` ("NAME=value") adds or
// replaces variables, no standard input, its output and errors to files.
// One that is still running when the object goes is killed.
class ChildProcess {
public:
    ChildProcess(const std::vector<std::string>& argv, const std::vector<std::string>& environment = {});
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    void Signal(int signal) const;
    // Whether its standard error came to hold `text` within `limit`; false
    // at once when it ended without.
    bool WaitForError(std::string_view text, std::chrono::seconds limit) const;
    // Waits for its end.
    ProcessRun Wait();

private:
    bool Ended() const;
    std::string OutputPath() const { return files_.Path("output.txt"); }
    std::string ErrorPath() const { return files_.Path("error.txt"); }

    test_support::TempDir files_;
    pid_t pid_ = 0;
};

// Runs a program as ChildProcess does and waits for it.
ProcessRun RunProcess(const std::vector<std::string>& argv, const std::vector<std::string>& environment = {});

// Runs the PowerShell script `script` with PowerShell 7 (`pwsh`) as an
// administrator on Linux calls it: with the Kerberos ticket cache `tickets`
// (KRB5CCNAME), and `arguments` as PowerShell parameters, taken as
// PowerShell text. `environment` is added for the arguments to use, so that
// a password never stands on a command line. Nothing else is put before or
// around the script.
ProcessRun RunPowerShellScript(const std::string& pwsh, const std::string& script, const std::string& tickets,
                               const std::vector<std::string>& arguments,
                               const std::vector<std::string>& environment = {});

}  // namespace powershell_testing
