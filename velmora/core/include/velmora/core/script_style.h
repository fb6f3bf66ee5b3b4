#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace velmora {

// How the script meets a user it cannot update.
enum class ScriptStyle {
    // The window's script: Windows Script Host stops it at the first error.
    // Every row is a user, a blank one too.
    kStopAtFirstError,
    // For unattended runs: the script refuses every argument (it has no dry
    // run); a user whose bind or change fails is skipped (nothing of it is
    // committed) and reported on standard output with its line in the user
    // list; the last line counts the results and the exit code is 0 only
    // when every user was updated. A row whose nine cells are all empty (a
    // blank line of the list) is no user and is left out. A user the list
    // names on several lines is not changed; each of its lines is reported,
    // and it counts as one failure.
    kContinueOnError,
    // For unattended runs against the production directory: each user's
    // attributes are read first and only those that differ from the list are
    // written, with the carry-on rules above; unchanged users get no write.
    // The script's run with /probelauf only reports; a real run keeps the
    // previous values of the users it changed in a user list beside itself.
    // A row whose nine cells are all empty (a blank line of the list) is no
    // user and is left out; a user named on several lines is reported as
    // above, and so is a user with a value longer than the directory takes,
    // without trying it.
    kOnlyChanges,
    // For unattended runs where VBScript is off: the same in PowerShell,
    // through LDAP itself, so that each change is made only over the value
    // that was read; -WhatIf only reports. Blank rows are left out.
    kPowerShell,
};

// The language a script is written in.
enum class ScriptKind { kVbScript, kPowerShell };

// What a style is. Every rule in which the styles differ is a field here;
// code that treats the styles differently asks TraitsOf(style), never the
// style itself.
struct ScriptStyleTraits {
    ScriptStyle style;
    ScriptKind kind;
    // The script file of the sources that holds the script's fixed text and
    // its users' place (see EmbeddedScript); it names the files it takes in.
    std::string_view templateFile;
    // Ends at the first user it cannot update; the others report such a
    // user and carry on with the next.
    bool stopsAtFirstError = false;
    // Leaves out a row whose nine cells are all empty (a blank line of the
    // list), which would bind nothing and fail.
    bool leavesOutBlankRows = false;
    // Reports a user the list names on several lines on each of them instead
    // of changing it.
    bool refusesRepeatedUsers = false;
    // Reports a user with a value longer than the directory takes instead of
    // trying it.
    bool refusesValuesTooLong = false;
    // Reads each user before it writes and keeps the previous values of what
    // it changed; so its script can also go back by such a record.
    bool keepsPreviousValues = false;
};

// Each style's traits, at the place of its value; what a style does not do
// is left out (false).
inline constexpr std::array<ScriptStyleTraits, 4> kScriptStyles = {{
    {.style = ScriptStyle::kStopAtFirstError, .kind = ScriptKind::kVbScript, .templateFile = "stop_at_first_error.vbs",
     .stopsAtFirstError = true},
    {.style = ScriptStyle::kContinueOnError, .kind = ScriptKind::kVbScript, .templateFile = "continue_on_error.vbs",
     .leavesOutBlankRows = true, .refusesRepeatedUsers = true},
    {.style = ScriptStyle::kOnlyChanges, .kind = ScriptKind::kVbScript, .templateFile = "only_changes.vbs",
     .leavesOutBlankRows = true, .refusesRepeatedUsers = true, .refusesValuesTooLong = true,
     .keepsPreviousValues = true},
    // The script itself finds a user named on several lines and a value too
    // long, before it changes anyone.
    {.style = ScriptStyle::kPowerShell, .kind = ScriptKind::kPowerShell, .templateFile = "update_script.ps1",
     .leavesOutBlankRows = true, .refusesRepeatedUsers = true, .refusesValuesTooLong = true,
     .keepsPreviousValues = true},
}};
static_assert(
    [] {
        for (std::size_t i = 0; i < kScriptStyles.size(); ++i)
            if (static_cast<std::size_t>(kScriptStyles[i].style) != i) return false;
        return true;
    }(),
    "kScriptStyles holds each style at the place of its value");

constexpr const ScriptStyleTraits& TraitsOf(ScriptStyle style)
{
    return kScriptStyles[static_cast<std::size_t>(style)];
}

}  // namespace velmora
