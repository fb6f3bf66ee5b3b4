#pragma once

#include <string>

#include "rtl/command_line.h"

namespace velmora {

// What the command-line converter reports: its exit code and the UTF-8 texts
// for standard output and standard error.
struct ConverterResult {
    int exitCode = 0;
    std::string output;
    std::string error;
};

namespace exit_code {
inline constexpr int kSuccess = 0;
inline constexpr int kFailed = 1;        // the list could not be read or the script not written
inline constexpr int kNotStarted = 2;    // bad usage, no user list under the path, or the script would replace it
}  // namespace exit_code

// velmora-cli [--weiter-bei-fehlern | --nur-aenderungen | --powershell] [USERLIST [SCRIPT]]:
// does what "Einlesen" and then "Skript" do in a freshly opened window, on the
// given paths or the window's defaults. A switch, anywhere among the
// parameters, writes the script that carries on past users it cannot update
// (for scheduled tasks), or the one that also changes only what differs
// (ScriptStyle::kOnlyChanges, which wins when both are given), or the
// PowerShell script (ScriptStyle::kPowerShell, which wins over both; its
// SCRIPT must end in .ps1, its default is velmora.ps1 beside the window's);
// all leave blank rows out. Unlike the window it refuses a list without users, and
// names on standard error the rows left out and what the directory would
// refuse or cannot find: an empty surname, values too long, rows without a
// distinguished name (they are still written). --help, also anywhere among
// the parameters, gives the usage text.
ConverterResult RunConverter(const rtl::CommandLine& commandLine);

}  // namespace velmora
