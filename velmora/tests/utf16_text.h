#pragma once

#include <string>
#include <string_view>

#include "rtl/unicode.h"

namespace velmora_tests {

// The bytes of a file holding `utf8` in UTF-16 with a byte-order mark, as
// PowerShell 5.1 and the VBScript styles write text.
inline std::string Utf16Text(std::string_view utf8, bool bigEndian = false)
{
    std::string bytes = bigEndian ? "\xfe\xff" : "\xff\xfe";
    while (!utf8.empty()) {
        const rtl::unicode::Utf8Char character = rtl::unicode::DecodeUtf8(utf8);
        const rtl::unicode::Utf16Units units = rtl::unicode::ToUtf16(character.codePoint);
        for (std::size_t i = 0; i < units.count; ++i) {
            const auto high = static_cast<char>(units.units[i] >> 8);
            const auto low = static_cast<char>(units.units[i] & 0xFF);
            bytes += bigEndian ? high : low;
            bytes += bigEndian ? low : high;
        }
        utf8.remove_prefix(character.length);
    }
    return bytes;
}

}  // namespace velmora_tests
