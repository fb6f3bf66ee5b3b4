#pragma once

#include <string_view>
#include <vector>

#include "rtl/text_encoding.h"
#include "velmora/row_store.h"

namespace velmora {

// The cells of the user list as the window's grid shows them: text in the
// encoding the list was read in, addressed by column (0 to 8) and row. Row 0 is the header; the first
// FixedRows() rows form the grid's fixed header area. Cells never written
// read as empty.
class UserTable {
public:
    using RowCells = velmora::RowCells;

    UserTable();  // 2 empty rows, the first fixed

    int RowCount() const { return static_cast<int>(rows_.size()); }
    // What the cells' bytes are: ANSI as a list held them, or UTF-8.
    rtl::TextEncoding Encoding() const { return encoding_; }
    void SetEncoding(rtl::TextEncoding encoding) { encoding_ = encoding; }
    int FixedRows() const { return fixedRows_; }

    // Rows beyond the new count are dropped, new rows are empty. When the
    // count falls to the fixed rows or below, they drop to one less than it.
    // Throws rtl::Error for a count below 1.
    void SetRowCount(int count);
    // Throws rtl::Error, changing nothing, unless 0 <= count < RowCount().
    void SetFixedRows(int count);

    // The views stay valid until the table is next changed.
    std::string_view Cell(int column, int row) const;
    RowCells Row(int row) const;  // all cells of a row in one pass
    void SetCell(int column, int row, std::string_view text);
    void SetRow(int row, const RowCells& cells);

private:
    std::size_t RowIndex(int row) const;  // checked
    void CompactIfWasteful();

    RowStore store_;
    std::vector<RowStore::PackedRow> rows_;
    int fixedRows_ = 1;
    rtl::TextEncoding encoding_ = rtl::TextEncoding::kAnsi;
};

}  // namespace velmora
