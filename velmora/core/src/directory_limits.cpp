#include "velmora/core/directory_limits.h"

#include <array>

namespace velmora {

namespace {

using detail::kWrittenColumns;

// The columns the script writes, in order: sn, givenName, title,
// department, telephoneNumber, mobile, facsimileTelephoneNumber.
constexpr std::array<std::string_view, kWrittenColumns> kColumnNames = {
    "Name", "Vorname", "Titel", "Abteilung", "Telefon", "Mobil", "Fax"};
constexpr int kTitleColumn = 2;
constexpr std::size_t kValueLimit = detail::kShortestLimit;
constexpr std::size_t kTitleLimit = 128;

}  // namespace

std::string_view ColumnName(int column)
{
    return kColumnNames.at(static_cast<std::size_t>(column));
}

std::size_t DirectoryLimit(int column)
{
    return column == kTitleColumn ? kTitleLimit : kValueLimit;
}

std::size_t Utf16Length(std::string_view cell, rtl::TextEncoding encoding)
{
    // A single-byte code page such as Windows-1252 holds only characters
    // within U+FFFF: one byte, one unit.
    if (encoding == rtl::TextEncoding::kAnsi) return cell.size();
    // The import lets only valid UTF-8 in: each character has one lead byte,
    // and a four-byte lead (F0 to F4) begins a character beyond U+FFFF.
    std::size_t units = 0;
    for (const char byte : cell) {
        const auto value = static_cast<unsigned char>(byte);
        if ((value & 0xC0) != 0x80) ++units;
        if (value >= 0xF0) ++units;
    }
    return units;
}

namespace detail {

void MeasureLongValues(const RowCells& cells, int line, rtl::TextEncoding encoding, std::vector<ValueTooLong>& found)
{
    for (int column = 0; column < kWrittenColumns; ++column) {
        const std::string_view cell = cells[static_cast<std::size_t>(column)];
        const std::size_t limit = DirectoryLimit(column);
        // No encoding gives more units than bytes.
        if (cell.size() <= limit) continue;
        if (const std::size_t length = Utf16Length(cell, encoding); length > limit) {
            // In valid UTF-8 a lead byte from F0 on begins a character beyond U+FFFF.
            const bool countsDoubled = encoding == rtl::TextEncoding::kUtf8 &&
                                       cell.find_first_of("\xF0\xF1\xF2\xF3\xF4") != std::string_view::npos;
            found.push_back({line, column, length, limit, countsDoubled});
        }
    }
}

}  // namespace detail

}  // namespace velmora
