#pragma once

#include <string_view>

#include "rtl/text_encoding.h"

namespace win32 {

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
};

}  // namespace win32
