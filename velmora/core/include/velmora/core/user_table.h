#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rtl/error.h"
#include "rtl/text_reader.h"
#include "velmora/core/row_store.h"
#include "velmora/core/user_row.h"

namespace velmora {

// The cells of the user list as the window's grid shows them: text in the
// encoding the list was read in, addressed by column (0 to 8) and row. Row 0
// is the header; the first FixedRows() rows form the grid's fixed header
// area. Cells never written read as empty.
//
// A list's rows stay the lines of its text, which the table keeps whole, and
// are cut into their nine fields (apptools::NextField, separator ";") when
// they are read: the table costs little more memory than its file. Rows
// written cell by cell are kept packed in a RowStore.
class UserTable {
public:
    using RowCells = velmora::RowCells;

    UserTable();  // 2 empty rows, the first fixed
    // Rows are views into the table's own text and store: a copy or a moved
    // table would read another table's bytes.
    UserTable(const UserTable&) = delete;
    UserTable& operator=(const UserTable&) = delete;

    int RowCount() const { return static_cast<int>(rows_.size()); }
    // What the cells' bytes are: ANSI as a list held them, or UTF-8.
    rtl::TextEncoding Encoding() const { return encoding_; }

    // Makes the lines of `text` the table's rows, one row per line, and takes
    // its encoding. As growing the table from one row would, this leaves no
    // fixed rows. `text` must hold at least one line.
    void TakeLines(rtl::Text text);
    int FixedRows() const { return fixedRows_; }

    // Rows beyond the new count are dropped, new rows are empty. When the
    // count falls to the fixed rows or below, they drop to one less than it.
    // Throws rtl::Error for a count below 1.
    void SetRowCount(int count);
    // Changes nothing and gives the grid's refusal when `count` is not below
    // RowCount(), which a list of one line meets; throws rtl::Error for a
    // count below 0.
    [[nodiscard]] std::optional<rtl::Error> SetFixedRows(int count);

    // The views stay valid until the table is next changed.
    std::string_view Cell(int column, int row) const;
    RowCells Row(int row) const;  // all cells of a row in one pass
    // The line of the list a row's cells are cut from; empty for a row
    // written cell by cell.
    std::string_view LineOf(int row) const;
    void SetCell(int column, int row, std::string_view text);
    void SetRow(int row, const RowCells& cells);

private:
    // A row is a line of `lines_`, or packed cells, or (neither) empty.
    struct Entry {
        std::string_view line;
        RowStore::PackedRow packed = nullptr;
    };

    std::size_t RowIndex(int row) const;  // checked
    void Release(const Entry& entry);
    void CompactIfWasteful();

    rtl::TextBytes lines_;
    RowStore store_;
    std::vector<Entry> rows_;
    int fixedRows_ = 1;
    rtl::TextEncoding encoding_ = rtl::TextEncoding::kAnsi;
};

}  // namespace velmora
