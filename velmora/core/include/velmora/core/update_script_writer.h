#pragma once

#include <string>
#include <vector>

#include "rtl/text_writer.h"
#include "velmora/core/directory_limits.h"
#include "velmora/core/user_table.h"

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

// A list line that names a user an earlier line names already.
struct RepeatedUser {
    int line;
    int firstLine;  // the user's first line in the list
};

// What the writer met in the table on its way, so that nobody has to read
// the table a second time.
struct ScriptSummary {
    int users = 0;                             // the user blocks written
    // By their lines in the list (see ListLine):
    std::vector<int> blankLinesLeftOut;        // lines of nine empty cells, left out
    std::vector<int> linesWithoutDn;           // written lines that bind nothing: an empty distinguished name
    std::vector<int> linesWithoutName;         // written lines with an empty surname, which the directory refuses
    std::vector<ValueTooLong> valuesTooLong;   // in the written lines, in list order
    std::vector<RepeatedUser> repeatedUsers;   // in list order

    // The lines whose user the directory will refuse (no distinguished
    // name, an empty surname or a value too long), each once, in list order.
    std::vector<int> RefusedLines() const;
    // Every line of each user the list names on several lines, in list
    // order, the users by their first lines.
    std::vector<std::vector<int>> SameUserLines() const;
};

// True when the script of `style` for `table` holds at least one user block.
bool HasUsers(const UserTable& table, ScriptStyle style);

// What WriteUpdateScript would report of `table` in `style`, by the same
// rules, without writing anything.
ScriptSummary CheckUsers(const UserTable& table, ScriptStyle style);

// Writes the script (the VBScript, or kPowerShell's PowerShell) that updates every user of `table` (rows 1 to the
// last; row 0 is the header) in Active Directory: it binds the user object by
// the distinguished name in column 8, echoes given name and surname, sets or
// clears seven attributes and commits them (kOnlyChanges: reads them and
// writes what differs). The file at `scriptPath` is created or replaced as a
// whole. Throws rtl::IoError, naming the file as `scriptPath` gives it, when
// it cannot be written; an earlier script is then as it was.
ScriptSummary WriteUpdateScript(const UserTable& table, const std::string& scriptPath,
                                ScriptStyle style = ScriptStyle::kStopAtFirstError);

// The same script into `writer`, which the caller closes.
ScriptSummary WriteUpdateScript(const UserTable& table, rtl::TextWriter& writer, ScriptStyle style);

}  // namespace velmora
