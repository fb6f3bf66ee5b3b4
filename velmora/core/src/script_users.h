#pragma once

#include <optional>
#include <span>
#include <vector>

#include "repeated_users.h"
#include "script_columns.h"
#include "velmora/core/update_script_writer.h"

namespace velmora {

// Whether the style leaves the row out of the script: every style but the
// window's leaves out a blank row (nine empty cells), which would bind
// nothing and fail.
inline bool LeftOut(const UserTable::RowCells& cells, ScriptStyle style)
{
    if (style == ScriptStyle::kStopAtFirstError) return false;
    for (const std::string_view cell : cells)
        if (!cell.empty()) return false;
    return true;
}

// Whether the script of `style` reports a user the list names on several
// lines instead of changing it, from the user's first line on: the
// unattended VBScript styles. The others only name such lines in the summary.
inline bool RefusesRepeatedUsers(ScriptStyle style)
{
    return style == ScriptStyle::kContinueOnError || style == ScriptStyle::kOnlyChanges;
}

// How a style that refuses a user named on several lines learns of them.
enum class Repeats {
    kFoundFirst,   // all rows are looked at before the first is written
    // The rows are written as if no user were named twice, as most lists
    // have it; the first repeat ends the writing, and what was written must
    // be dropped (a repeat is found among the rows cut for writing anyway).
    kAssumedNone,
};

// Gives `write` the cells and list line of each user the script of `style`
// holds, in list order, with the line of the list the cells are cut from
// (empty when they are not; see UserTable::LineOf), every list line of its
// user when the list names that user more than once and the style refuses
// such a user (else null), and the line's values the directory would refuse
// as too long, and notes in the summary what the script leaves out and what
// the directory would refuse or cannot find. Nothing when `repeats` assumed
// none and the style refuses a repeat that it met.
template <class Write>
std::optional<ScriptSummary> WriteUsers(const UserTable& table, ScriptStyle style, Repeats repeats, Write&& write)
{
    ScriptSummary summary;
    // A style that refuses a repeated user must know it at its first line;
    // the others find the repeats among the rows they cut anyway.
    RepeatedUsers repeated(table);
    const bool refusesRepeats = RefusesRepeatedUsers(style);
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
