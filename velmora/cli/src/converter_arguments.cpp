#include "velmora/cli/converter_arguments.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "velmora/core/default_paths.h"

namespace velmora {

namespace {

// The switches of the styles, each stronger than those after it: the
// PowerShell script does all that the script that changes only what differs
// does, and that one carries on past errors as the third does.
struct StyleSwitch {
    std::string_view name;
    ScriptStyle style;
};
constexpr StyleSwitch kStyleSwitches[] = {
    {"--powershell", ScriptStyle::kPowerShell},
    {"--nur-aenderungen", ScriptStyle::kOnlyChanges},
    {"--weiter-bei-fehlern", ScriptStyle::kContinueOnError},
};

bool AsksForHelp(std::string_view parameter)
{
    return parameter == "--help" || parameter == "/?";
}

}  // namespace

std::variant<ConverterOptions, UsageCall> ReadConverterArguments(const std::vector<std::string>& parameters)
{
    if (std::ranges::any_of(parameters, AsksForHelp)) return UsageCall::kHelp;
    auto strongest = std::end(kStyleSwitches);
    std::vector<std::string> paths;
    for (const std::string& parameter : parameters) {
        if (const auto styleSwitch = std::ranges::find(kStyleSwitches, parameter, &StyleSwitch::name);
            styleSwitch != std::end(kStyleSwitches))
            strongest = std::min(strongest, styleSwitch);
        else if (parameter.starts_with("-"))
            return UsageCall::kBadUsage;
        else
            paths.push_back(parameter);
    }
    if (paths.size() > 2) return UsageCall::kBadUsage;

    ConverterOptions options;
    if (strongest != std::end(kStyleSwitches)) options.style = strongest->style;
    options.userList = paths.size() >= 1 ? paths[0] : kDefaultUserListPath;
    const bool powerShell = TraitsOf(options.style).kind == ScriptKind::kPowerShell;
    options.script = paths.size() >= 2 ? paths[1] : powerShell ? kDefaultPowerShellScriptPath : kDefaultScriptPath;
    return options;
}

}  // namespace velmora
