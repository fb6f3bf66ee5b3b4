#pragma once

#include <string>

#include "rtl/command_line.h"
#include "velmora/cli/converter_arguments.h"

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
// given paths or the window's defaults, in the style the switches choose
// (ReadConverterArguments). --help, also anywhere among the parameters,
// gives the usage text, and parameters it does not take give it on standard
// error.
ConverterResult RunConverter(const rtl::CommandLine& commandLine);

// Writes the script `options` asks for. Refuses, before anything is read, a
// PowerShell script whose path does not end in .ps1, a user list that is not
// there and a script path that names the list. Then the list is imported
// (imported_user_list.h) and, unlike the window, refused without users of
// the style: all but the window's script leave blank rows out. A record of
// previous values becomes the script that goes back, in a style that reads
// before it writes, and is refused by the others. Standard error names the
// rows left out and what the directory would refuse or cannot find: an
// empty surname, values too long, rows without a distinguished name (they
// are still written).
ConverterResult RunConverter(const ConverterOptions& options);

}  // namespace velmora
