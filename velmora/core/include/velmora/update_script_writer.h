#pragma once

#include <string>

#include "velmora/user_table.h"

namespace velmora {

// Writes the VBScript that updates every user of `table` (rows 1 to the
// last; row 0 is the header) in Active Directory: it binds the user object by
// the distinguished name in column 8, echoes given name and surname, sets or
// clears seven attributes and commits them. The file at `scriptPath` is
// created or replaced as a whole. Throws rtl::IoError when it cannot be
// written; an earlier script is then as it was.
void WriteUpdateScript(const UserTable& table, const std::string& scriptPath);

}  // namespace velmora
