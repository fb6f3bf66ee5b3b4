/*
 * Chooses a script's style by the path's ending alone: ".ps1" in any letter case gives PowerShell,
 * any other path the style that stops at the first error.
 */
#include "velmora/core/script_path.h"

#include <cctype>
#include <cstddef>

namespace velmora {

bool IsPowerShellScriptPath(std::string_view path)
{
    constexpr std::string_view kExtension = ".ps1";
    // Keeps the subtraction below from wrapping around for a shorter path.
    if (path.size() < kExtension.size()) return false;
    const std::string_view end = path.substr(path.size() - kExtension.size());
    for (std::size_t i = 0; i < end.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(end[i])) != kExtension[i]) return false;
    return true;
}

ScriptStyle WindowScriptStyle(std::string_view path)
{
    return IsPowerShellScriptPath(path) ? ScriptStyle::kPowerShell : ScriptStyle::kStopAtFirstError;
}

}  // namespace velmora
