#pragma once

#include <string>
#include <vector>

namespace powershell_testing {

struct ProcessRun {
    int exitCode = -1;
    std::string output;  // standard output
    std::string error;   // standard error
};

// Runs `argv` (argv[0] a program's path) with this process's environment,
// where `environment` ("NAME=value") adds or replaces variables, no standard
// input, and waits for it.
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
