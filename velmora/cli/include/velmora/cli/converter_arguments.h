#pragma once

#include <string>
#include <variant>
#include <vector>

#include "velmora/core/script_style.h"

namespace velmora {

// What velmora-cli is to do: write the script of `style` for the user list
// at `userList` to `script`.
struct ConverterOptions {
    ScriptStyle style = ScriptStyle::kStopAtFirstError;
    std::string userList;
    std::string script;

    friend bool operator==(const ConverterOptions&, const ConverterOptions&) = default;
};

// A call that writes no script: the usage text asked for, or parameters the
// converter does not take.
enum class UsageCall { kHelp, kBadUsage };

// What velmora-cli's parameters (without the program's path) ask for, read
// from them alone: no file is looked at.
//  - --help or /?, anywhere, asks for the usage text, whatever else is given;
//  - --weiter-bei-fehlern, --nur-aenderungen and --powershell may each stand
//    anywhere; the style is that of the strongest one given, --powershell
//    before --nur-aenderungen before --weiter-bei-fehlern, and without any
//    the window's script;
//  - any other parameter that begins with "-" is bad usage, and so are more
//    than two paths;
//  - the first path is the user list, the second the script; for what is
//    not given the window's defaults stand (default_paths.h), the PowerShell
//    script's beside the window's.
std::variant<ConverterOptions, UsageCall> ReadConverterArguments(const std::vector<std::string>& parameters);

}  // namespace velmora
