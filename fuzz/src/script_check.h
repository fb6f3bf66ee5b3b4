#pragma once

#include <string_view>

#include "velmora/user_table.h"

namespace fuzz {

// Checks that `script` is the update script for `table`: the constant line
// and then eleven lines for each row after the header, every one ending in
// CR LF and, read as VBScript, holding exactly the template's text outside
// its string expressions and the row's cells inside them. From UTF-8 cells,
// a character the ANSI code page lacks is a ChrW, any other is its byte.
void CheckUpdateScript(std::string_view script, const velmora::UserTable& table);

}  // namespace fuzz
