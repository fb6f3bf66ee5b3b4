#pragma once

#include <string>
#include <vector>

namespace powershell_testing {

struct Account {
    std::string name;
    std::string password;
};

struct ScriptRun {
    int exitCode = -1;
    std::string output;  // standard output, UTF-8
    std::string error;   // standard error
};

// Runs the PowerShell script `script` with PowerShell 7 (`pwsh`), as an
// administrator calls it: `-Server server -Credential` of `account`, then
// `arguments` as PowerShell parameters. The password reaches PowerShell
// through the environment, never through a command line. Nothing else is
// put before or around the script.
ScriptRun RunPowerShellScript(const std::string& pwsh, const std::string& script, const std::string& server,
                              const Account& account, const std::vector<std::string>& arguments = {});

}  // namespace powershell_testing
