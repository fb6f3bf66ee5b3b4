#pragma once

#include <cstddef>
#include <string>

#include "velmora/core/script_summary.h"

namespace velmora {

// What standard error says first: the line of a Ctrl+Z that ended the list
// before the file's end, since nothing after it is read; nothing when none
// did.
std::string EndedEarlyNote(std::size_t endMarkLine);

// What standard error says about the rows: blank rows left out, then what
// the directory would refuse or cannot find, then the lines that name a user
// an earlier line names. Those rows are written all the same (the unattended
// scripts report a repeated user instead of changing it).
std::string RowsReport(const ScriptSummary& summary);

}  // namespace velmora
