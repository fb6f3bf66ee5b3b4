#pragma once

#include <string>

#include "velmora/core/script_style.h"
#include "velmora/core/script_summary.h"

namespace velmora {

// What velmora-cli prints once it wrote a script:
// "Skript geschrieben: <scriptPath> (8 Benutzer)".
std::string ScriptWrittenText(const std::string& scriptPath, int users);

// What the window shows once "Skript" wrote the script of `style` to
// `scriptPath`, of which `summary` tells: the line above, then how many rows
// the directory will refuse and what the script does at them (the window's
// VBScript stops at the first), and how many rows name one user: those up to
// the stop, which it changes, and those it never reaches. A warning when
// there are such rows.
struct ScriptReport {
    std::string text;  // UTF-8
    bool warns = false;
};
ScriptReport WindowScriptReport(const std::string& scriptPath, ScriptStyle style, const ScriptSummary& summary);

}  // namespace velmora
