#pragma once

#include <string>
#include <vector>

namespace powershell_testing {

struct Account {
    std::string name;
    std::string password;
};

struct ProcessRun {
    int exitCode = -1;
    std::string output;  // standard output
    std::string error;   // standard error
};

// Runs `argv` (argv[0] a program's path) with this process's environment and
// `environment` ("NAME=value") added, no standard input, and waits for it.
ProcessRun RunProcess(const std::vector<std::string>& argv, const std::vector<std::string>& environment = {});

// Runs the PowerShell script `script` with PowerShell 7 (`pwsh`), as an
// administrator calls it: `-Server server -Credential` of `account`, then
// `arguments` as PowerShell parameters. The password reaches PowerShell
// through the environment, never through a command line. Nothing else is
// put before or around the script.
ProcessRun RunPowerShellScript(const std::string& pwsh, const std::string& script, const std::string& server,
                               const Account& account, const std::vector<std::string>& arguments = {});

}  // namespace powershell_testing
