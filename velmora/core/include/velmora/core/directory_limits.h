#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "rtl/text_encoding.h"
#include "velmora/core/user_row.h"

namespace velmora {

// A cell whose value the directory would refuse: longer than its attribute
// takes.
struct ValueTooLong {
    int line;            // in the list
    int column;          // 0 to 6
    std::size_t length;  // in UTF-16 code units
    std::size_t limit;
    // Whether it holds characters beyond U+FFFF (emoji, rare CJK), which
    // count twice in `length`.
    bool countsDoubled = false;
};

// The German name of a column the script writes (0 to 6): "Name", "Vorname",
// "Titel", "Abteilung", "Telefon", "Mobil", "Fax".
std::string_view ColumnName(int column);

// How many UTF-16 code units the directory takes in the attribute set from
// `column` (0 to 6): 128 for the title, 64 for the others.
std::size_t DirectoryLimit(int column);

// The length of a cell as the directory counts it, in UTF-16 code units: an
// ANSI byte is one unit, a UTF-8 character one unit, or two beyond U+FFFF.
std::size_t Utf16Length(std::string_view cell, rtl::TextEncoding encoding);

namespace detail {
inline constexpr int kWrittenColumns = 7;
inline constexpr std::size_t kShortestLimit = 64;
// FindValuesTooLong for a row with a value beyond the shortest limit in bytes.
void MeasureLongValues(const RowCells& cells, int line, rtl::TextEncoding encoding, std::vector<ValueTooLong>& found);
}  // namespace detail

// Adds to `found` each value of `cells`, the cells of list line `line`, that
// is longer than the directory takes, in column order.
inline void FindValuesTooLong(const RowCells& cells, int line, rtl::TextEncoding encoding,
                              std::vector<ValueTooLong>& found)
{
    // Inline for the usual row, every value within the shortest limit in
    // bytes (no encoding has more units than bytes): once per user.
    for (int column = 0; column < detail::kWrittenColumns; ++column)
        if (cells[static_cast<std::size_t>(column)].size() > detail::kShortestLimit)
            return detail::MeasureLongValues(cells, line, encoding, found);
}

}  // namespace velmora
