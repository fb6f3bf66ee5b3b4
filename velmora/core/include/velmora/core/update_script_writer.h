#pragma once

#include <string>

#include "rtl/text_writer.h"
#include "velmora/core/script_style.h"
#include "velmora/core/script_summary.h"
#include "velmora/core/user_table.h"

namespace velmora {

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
