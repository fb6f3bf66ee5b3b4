#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "repeated_users.h"
#include "script_columns.h"
#include "velmora/core/script_style.h"
#include "velmora/core/script_summary.h"
#include "velmora/core/user_table.h"

namespace velmora {

// Whether all nine cells of a row are empty: a blank line of a list.
inline bool IsBlankRow(const UserTable::RowCells& cells)
{
    for (const std::string_view cell : cells)
        if (!cell.empty()) return false;
    return true;
}

// Whether the script of `style` leaves the row out.
inline bool LeftOut(const UserTable::RowCells& cells, ScriptStyle style)
{
    return TraitsOf(style).leavesOutBlankRows && IsBlankRow(cells);
}

// Whether the writer puts the report of a user the list names on several
// lines into the script of `style` instead of the user, from the user's
// first line on: a VBScript that refuses such a user. The PowerShell script
// finds such a user itself; the summary names such lines for every style.
inline bool WritesRepeatRefusals(ScriptStyle style)
{
    const ScriptStyleTraits& traits = TraitsOf(style);
    return traits.refusesRepeatedUsers && traits.kind == ScriptKind::kVbScript;
}

// How a writer that reports a user named on several lines learns of them.
enum class Repeats {
    kFoundFirst,   // all rows are looked at before the first is written
    // The rows are written as if no user were named twice, as most lists
    // have it; the first repeat ends the writing, and what was written must
    // be dropped (a repeat is found among the rows cut for writing anyway).
    kAssumedNone,
};

// Gives `write` the cells and list line of each user the script of `style`
// holds, in list order, with the line of the list the cells are cut from,
// every list line of its user when the list names that user more than once
// and the writer reports such a user (WritesRepeatRefusals; else null), and
// the line's values the directory would refuse as too long, and notes in the
// summary what the script leaves out and what the directory would refuse or
// cannot find.
// Nothing when `repeats` assumed none and the writer met a repeat it reports.
template <class Write>
std::optional<ScriptSummary> WriteUsers(const UserTable& table, ScriptStyle style, Repeats repeats, Write&& write)
{
    ScriptSummary summary;
    // A writer that reports a repeated user must know it at its first line;
    // the others find the repeats among the rows they cut anyway.
    RepeatedUsers repeated(table);
    const bool refusesRepeats = WritesRepeatRefusals(style);
    const bool foundFirst = refusesRepeats && repeats == Repeats::kFoundFirst;
    if (foundFirst) repeated.AddAll();
    for (int row = 1; row < table.RowCount(); ++row) {
        const UserTable::RowCells cells = table.Row(row);
        const int line = ListLine(row);
        if (LeftOut(cells, style)) {
            summary.blankLinesLeftOut.push_back(line);
            continue;
        }
        ++summary.users;
        if (cells[kDistinguishedName].empty()) summary.linesWithoutDn.push_back(line);
        if (cells[kSurname].empty()) summary.linesWithoutName.push_back(line);
        const std::vector<int>* sameUser = foundFirst ? repeated.LinesOf(row) : nullptr;
        const int firstLine = sameUser                                           ? sameUser->front()
                              : foundFirst || cells[kDistinguishedName].empty() ? 0
                                                                                : repeated.Add(row, cells[kDistinguishedName]);
        if (firstLine != 0 && firstLine != line) {
            if (refusesRepeats && !foundFirst) return std::nullopt;
            summary.repeatedUsers.push_back({line, firstLine});
        }
        const std::size_t tooLongBefore = summary.valuesTooLong.size();
        FindValuesTooLong(cells, line, table.Encoding(), summary.valuesTooLong);
        write(cells, line, table.LineOf(row), sameUser,
              std::span<const ValueTooLong>(summary.valuesTooLong).subspan(tooLongBefore));
    }
    return summary;
}

}  // namespace velmora
