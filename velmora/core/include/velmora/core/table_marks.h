#pragma once

#include <optional>
#include <string>
#include <vector>

#include "velmora/core/script_style.h"
#include "velmora/core/script_summary.h"
#include "velmora/core/user_table.h"

namespace velmora {

// What the window marks in the user table once a list is read, so that an
// administrator sees it before writing the script: each cell that makes the
// directory refuse its user (a value longer than the directory takes, an
// empty Name, an empty DN) and the DN of each row whose user other rows name
// too, however they spell it, each with its reason; and the counts for the
// line under the table. The rules are the script writer's (CheckUsers), as
// the window's script meets the rows: every row below the header is a user.
class TableMarks {
public:
    // The script whose view of the rows the marks take.
    static constexpr ScriptStyle kStyle = ScriptStyle::kStopAtFirstError;

    enum class Kind {
        kRefused,   // the directory refuses the row's user
        kSameUser,  // other rows name the same user
    };

    // No mark and no line: a table that holds no list.
    TableMarks() = default;
    explicit TableMarks(const UserTable& table);

    // The cell's mark, if any; column and row as the table addresses them.
    std::optional<Kind> KindAt(int column, int row) const;
    // Why the cell is marked, as velmora-cli names it on standard error:
    // "Zeile 5: Titel hat 129 Zeichen, das Verzeichnis nimmt höchstens 128";
    // empty for a cell without a mark.
    std::string ReasonAt(int column, int row) const;

    // The line under the table: the users, then how many rows of each kind
    // are marked ("8 Benutzer. Das Verzeichnis lehnt 3 Zeilen ab: 1 ohne DN,
    // 2 mit zu langem Wert. 2 Zeilen nennen denselben Benutzer wie eine
    // andere."), or that none is ("8 Benutzer, keine Zeile markiert"); empty
    // for a table without users.
    std::string Line() const;
    // The same, followed by the reason of the cell when it is marked.
    std::string Line(int column, int row) const;

private:
    enum class Reason : unsigned char { kNoDn, kNoName, kTooLong, kSameUser };
    struct MarkedCell {
        int row;
        int column;
        Reason reason;
        std::size_t item;  // in the summary's list of that reason, or the user in sameUserLines_
    };

    // What the line counts, counted once.
    struct Counts {
        std::size_t refusedRows = 0;
        std::size_t rowsWithoutDn = 0;
        std::size_t rowsWithoutName = 0;
        std::size_t rowsWithValuesTooLong = 0;
        std::size_t sameUserRows = 0;
    };

    const MarkedCell* Find(int column, int row) const;

    ScriptSummary summary_;
    std::vector<std::vector<int>> sameUserLines_;
    std::vector<MarkedCell> cells_;  // by row, then column
    Counts counts_;
};

}  // namespace velmora
