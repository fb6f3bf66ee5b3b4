#pragma once

#include <span>
#include <string_view>

#include "script_builder.h"
#include "velmora/core/row_store.h"

namespace velmora {

// The script that changes only what differs (ScriptStyle::kOnlyChanges): its
// head holds the logic, one Sub per user that reads, compares, writes what
// differs and keeps the previous values; every user is one line that calls
// it with the user's cells. The head's and tail's texts are ANSI.
std::span<const std::string_view> ChangesScriptHead();
std::span<const std::string_view> ChangesScriptTail();

// The line of the user in row `row` (its list line is row + 1).
void WriteChangesScriptUser(ScriptBuilder& script, const RowCells& cells, int row);

}  // namespace velmora
