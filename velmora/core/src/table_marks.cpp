/*
 * Checks a user list once, when the object is made, and keeps the outcome as marked cells, so that
 * a table view can ask about a cell without checking the list again. The constructor turns the
 * summary from CheckUsers into row counts and into cells sorted by row and column. Find searches
 * these cells, and KindAt and ReasonAt build on it. The text for the whole list comes from the
 * counts, with a cell's reason added on request.
 */
#include "velmora/core/table_marks.h"

#include <algorithm>

#include "counted_rows.h"
#include "script_columns.h"
#include "velmora/core/update_script_writer.h"
#include "velmora/core/user_identity.h"

namespace velmora {

namespace {

// A list line's row in the table read from the list (ListLine turned round).
int RowOfLine(int line)
{
    return line - 1;
}

}  // namespace

// Members are initialised in the order of their declaration, so summary_ has to be declared before
// sameUserLines_, which is computed from it.
TableMarks::TableMarks(const UserTable& table)
    : summary_(CheckUsers(table, kStyle)), sameUserLines_(summary_.SameUserLines())
{
    counts_.refusedRows = summary_.RefusedLines().size();
    counts_.rowsWithoutDn = summary_.linesWithoutDn.size();
    counts_.rowsWithoutName = summary_.linesWithoutName.size();
    for (std::size_t i = 0; i < summary_.valuesTooLong.size(); ++i)  // in list order
        if (i == 0 || summary_.valuesTooLong[i].line != summary_.valuesTooLong[i - 1].line)
            ++counts_.rowsWithValuesTooLong;
    // The first line of a group counts too: {2, 5} and {3, 8, 9} give 5.
    for (const std::vector<int>& lines : sameUserLines_) counts_.sameUserRows += lines.size();

    for (std::size_t i = 0; i < summary_.linesWithoutDn.size(); ++i)
        cells_.push_back({RowOfLine(summary_.linesWithoutDn[i]), kDistinguishedName, Reason::kNoDn, i});
    for (std::size_t i = 0; i < summary_.linesWithoutName.size(); ++i)
        cells_.push_back({RowOfLine(summary_.linesWithoutName[i]), kSurname, Reason::kNoName, i});
    for (std::size_t i = 0; i < summary_.valuesTooLong.size(); ++i) {
        const ValueTooLong& value = summary_.valuesTooLong[i];
        cells_.push_back({RowOfLine(value.line), value.column, Reason::kTooLong, i});
    }
    // The item is the group's index, not the line's, so that ReasonAt can reach the other lines of
    // the group.
    for (std::size_t user = 0; user < sameUserLines_.size(); ++user)
        for (const int line : sameUserLines_[user])
            cells_.push_back({RowOfLine(line), kDistinguishedName, Reason::kSameUser, user});
    // One reason a cell: a DN is either empty or names a user, a Name either
    // empty or too long.
    std::ranges::sort(cells_, [](const MarkedCell& a, const MarkedCell& b) {
        return a.row != b.row ? a.row < b.row : a.column < b.column;
    });
}

const TableMarks::MarkedCell* TableMarks::Find(int column, int row) const
{
    // The key must put the row before the column, as the sort does, or the binary search fails.
    const auto found = std::ranges::lower_bound(cells_, std::pair{row, column}, {}, [](const MarkedCell& cell) {
        return std::pair{cell.row, cell.column};
    });
    // The search gives the first cell not before the key, perhaps another one: with (3, 0) and (5,
    // 2) marked, (4, 1) finds (5, 2), hence the comparison.
    return found != cells_.end() && found->row == row && found->column == column ? &*found : nullptr;
}

std::optional<TableMarks::Kind> TableMarks::KindAt(int column, int row) const
{
    if (cells_.empty()) return std::nullopt;  // the usual list
    const MarkedCell* cell = Find(column, row);
    if (!cell) return std::nullopt;
    return cell->reason == Reason::kSameUser ? Kind::kSameUser : Kind::kRefused;
}

std::string TableMarks::ReasonAt(int column, int row) const
{
    const MarkedCell* cell = Find(column, row);
    if (!cell) return {};
    const int line = ListLine(row);
    std::string reason;
    switch (cell->reason) {
    case Reason::kNoDn: reason = "kein DN"; break;
    case Reason::kNoName: reason = "kein Name"; break;
    case Reason::kTooLong: reason = TooLongText(summary_.valuesTooLong[cell->item]); break;
    case Reason::kSameUser: {
        std::vector<int> others;
        for (const int other : sameUserLines_[cell->item])
            if (other != line) others.push_back(other);
        reason = SameUserText(others);
        break;
    }
    }
    return "Zeile " + std::to_string(line) + ": " + reason;
}

std::string TableMarks::Line() const
{
    if (summary_.users == 0) return {};
    std::string line = std::to_string(summary_.users) + " Benutzer";
    if (cells_.empty()) return line + ", keine Zeile markiert";
    line += ".";
    if (counts_.refusedRows > 0) {
        const std::pair<std::size_t, const char*> kinds[] = {
            {counts_.rowsWithoutDn, " ohne DN"},
            {counts_.rowsWithoutName, " ohne Namen"},
            {counts_.rowsWithValuesTooLong, " mit zu langem Wert"},
        };
        line += " Das Verzeichnis lehnt " + CountedRows(counts_.refusedRows) + " ab:";
        // Changes only after a kind is written, so counts 2, 0, 1 give " 2 ohne DN, 1 mit zu
        // langem Wert".
        const char* separator = " ";
        for (const auto& [count, kind] : kinds) {
            if (count == 0) continue;
            line += separator + std::to_string(count) + kind;
            separator = ", ";
        }
        line += ".";
    }
    if (counts_.sameUserRows > 0) {
        line += ' ';
        line += CountedRows(counts_.sameUserRows) + " nennen denselben Benutzer wie eine andere.";
    }
    return line;
}

std::string TableMarks::Line(int column, int row) const
{
    const std::string reason = ReasonAt(column, row);
    return reason.empty() ? Line() : Line() + " – " + reason;
}

}  // namespace velmora
