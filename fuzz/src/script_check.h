#pragma once

#include <string_view>

#include "velmora/user_table.h"

namespace fuzz {

// Checks that `script` is the update script for `table`: the constant line
// and then eleven lines for each row after the header, every one ending in
// CR LF and, read as VBScript, holding exactly the template's text outside
// its string literals and the row's cells inside them.
void CheckUpdateScript(std::string_view script, const velmora::UserTable& table);

}  // namespace fuzz
