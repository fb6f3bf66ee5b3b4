#pragma once

#include <string_view>
#include <vector>

#include "rtl/text_bytes.h"
#include "rtl/text_reader.h"
#include "velmora/core/user_row.h"

namespace velmora {

// The cells of the user list as the window's grid shows them: text in the
// encoding the list was read in, addressed by column (0 to 8) and row. Row 0
// is the header; the first FixedRows() rows form the grid's fixed header
// area. Nobody edits a cell: the rows are the lines of a list, and only the
// import (imported_user_list.h) gives the table other lines.
//
// The table keeps the list's text whole and cuts a line into its nine fields
// (apptools::NextField, separator ";") when its row is read: it costs little
// more memory than its file.
class UserTable {
public:
    using RowCells = velmora::RowCells;

    UserTable();  // 2 empty rows, the first fixed
    // Rows are views into the table's own text: a copy would read another
    // table's bytes.
    UserTable(const UserTable&) = delete;
    UserTable& operator=(const UserTable&) = delete;

    int RowCount() const { return static_cast<int>(rows_.size()); }
    // What the cells' bytes are: ANSI as a list held them, or UTF-8.
    rtl::TextEncoding Encoding() const { return encoding_; }
    // 1, the header, while a row follows it; 0 for a table of one row, whose
    // header would head nothing.
    int FixedRows() const { return fixedRows_; }

    // The views stay valid until the table next takes lines.
    std::string_view Cell(int column, int row) const;
    RowCells Row(int row) const;  // all cells of a row in one pass
    // The line of the list a row's cells are cut from.
    std::string_view LineOf(int row) const;

private:
    // The import is the only way a table gets lines.
    friend class ImportedUserList;

    // Makes the lines of `text` the table's rows, one row per line, and takes
    // its encoding. `text` must hold at least one line.
    void TakeLines(rtl::Text text);
    std::size_t RowIndex(int row) const;  // checked

    rtl::TextBytes lines_;
    std::vector<std::string_view> rows_;
    int fixedRows_ = 1;
    rtl::TextEncoding encoding_ = rtl::TextEncoding::kAnsi;
};

}  // namespace velmora
