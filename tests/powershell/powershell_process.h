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
// replaces variables, its output and errors to files, and its standard
// input empty or, with `Input::kPipe`, what the test writes. One that is
// still running when the object goes is killed.
class ChildProcess {
public:
    enum class Input { kNone, kPipe };

    ChildProcess(const std::vector<std::string>& argv, const std::vector<std::string>& environment = {},
                 Input input = Input::kNone);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    void Signal(int signal) const;
    void WriteInput(std::string_view text) const;
    // Whether its standard output, or error, came to hold `text` within
    // `limit`; false at once when it ended without.
    bool WaitForOutput(std::string_view text, std::chrono::seconds limit) const;
    bool WaitForError(std::string_view text, std::chrono::seconds limit) const;
    // Its standard output so far.
    std::string Output() const;
    // Closes its input and waits for its end.
    ProcessRun Wait();

private:
    bool Ended() const;
    bool WaitFor(const std::string& path, std::string_view text, std::chrono::seconds limit) const;
    std::string OutputPath() const { return files_.Path("output.txt"); }
    std::string ErrorPath() const { return files_.Path("error.txt"); }
    void CloseInput();

    test_support::TempDir files_;
    pid_t pid_ = 0;
    int input_ = -1;
};

// Runs a program as ChildProcess does and waits for it.
ProcessRun RunProcess(const std::vector<std::string>& argv, const std::vector<std::string>& environment = {});

// The command line of PowerShell 7 (`pwsh`) running the script `script` as
// an administrator calls it, `arguments` as PowerShell parameters, taken as
// PowerShell text, and ending with the script's own exit code. `interactive`
// lets PowerShell ask (-Confirm) on standard input.
std::vector<std::string> PowerShellCommand(const std::string& pwsh, const std::vector<std::string>& arguments,
                                           bool interactive);
// What the command needs in its environment: the Kerberos ticket cache
// `tickets` (KRB5CCNAME) and the script, with `environment` added for the
// arguments to use, so that a password never stands on a command line.
std::vector<std::string> PowerShellEnvironment(const std::string& script, const std::string& tickets,
                                               const std::vector<std::string>& environment = {});

// Runs the script non-interactively, as a scheduled task does, and waits
// for it. Nothing else is put before or around the script.
ProcessRun RunPowerShellScript(const std::string& pwsh, const std::string& script, const std::string& tickets,
                               const std::vector<std::string>& arguments,
                               const std::vector<std::string>& environment = {});

}  // namespace powershell_testing
