#pragma once

#include <string>
#include <vector>

#include "rtl/text_file.h"
#include "velmora/user_table.h"

namespace velmora {

// How the script meets a user it cannot update.
enum class ScriptStyle {
    // The window's script: Windows Script Host stops it at the first error.
    kStopAtFirstError,
    // For unattended runs: a user whose bind or change fails is skipped
    // (nothing of it is committed) and reported on standard output with its
    // line in the user list; the last line counts the results and the exit
    // code is 0 only when every user was updated.
    kContinueOnError,
};

// What the writer met in the table on its way, so that nobody has to read
// the table a second time.
struct ScriptSummary {
    std::vector<int> rowsWithoutDn;  // rows whose block binds nothing: an empty distinguished name
};

// Writes the VBScript that updates every user of `table` (rows 1 to the
// last; row 0 is the header) in Active Directory: it binds the user object by
// the distinguished name in column 8, echoes given name and surname, sets or
// clears seven attributes and commits them. The file at `scriptPath` is
// created or replaced as a whole. Throws rtl::IoError when it cannot be
// written; an earlier script is then as it was.
ScriptSummary WriteUpdateScript(const UserTable& table, const std::string& scriptPath,
                                ScriptStyle style = ScriptStyle::kStopAtFirstError);

// The same script into `writer`, which the caller closes.
ScriptSummary WriteUpdateScript(const UserTable& table, rtl::TextWriter& writer, ScriptStyle style);

}  // namespace velmora
