#pragma once

#include <string_view>

#include "rtl/text_encoding.h"

namespace win32 {

// How a cell is marked: it is drawn on a background of the mark's own
// (StringGrid::MarkBackground), unless it is the current cell.
enum class CellMark {
    kNone,
    kError,    // light red
    kWarning,  // light yellow
};

// The cells a StringGrid shows. The grid only reads them, when a cell comes
// into view; it never keeps a copy.
class GridSource {
public:
    virtual ~GridSource() = default;
    virtual int RowCount() const = 0;
    virtual int FixedRows() const = 0;
    // Text in Encoding().
    virtual std::string_view Cell(int column, int row) const = 0;
    virtual rtl::TextEncoding Encoding() const { return rtl::TextEncoding::kAnsi; }
    virtual CellMark Mark(int /*column*/, int /*row*/) const { return CellMark::kNone; }
};

}  // namespace win32
