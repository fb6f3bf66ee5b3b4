#pragma once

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

// Gives `write` the cells and list line of each user the script of `style`
// holds, in list order, with every list line of its user when the list names
// that user more than once (else null) and the line's values the directory
// would refuse as too long, and notes in the summary what the
// script leaves out and what the directory would refuse or cannot find.
template <class Write>
ScriptSummary WriteUsers(const UserTable& table, ScriptStyle style, Write&& write)
{
    ScriptSummary summary;
    const RepeatedUsers repeated(table);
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
        const std::vector<int>* sameUser = repeated.LinesOf(row);
        if (sameUser && sameUser->front() != line) summary.repeatedUsers.push_back({line, sameUser->front()});
        const std::size_t tooLongBefore = summary.valuesTooLong.size();
        FindValuesTooLong(cells, line, table.Encoding(), summary.valuesTooLong);
        write(cells, line, sameUser,
              std::span<const ValueTooLong>(summary.valuesTooLong).subspan(tooLongBefore));
    }
    return summary;
}

}  // namespace velmora
