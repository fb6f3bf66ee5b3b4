#pragma once

#include <string_view>

#include "velmora/core/script_style.h"

namespace velmora {

// Whether PowerShell runs the file at `path` as a script: its name ends in
// ".ps1", in any case.
bool IsPowerShellScriptPath(std::string_view path);

// The script the window writes to `path`: the PowerShell script for a path
// that PowerShell runs, the window's VBScript for any other.
ScriptStyle WindowScriptStyle(std::string_view path);

}  // namespace velmora
