#include "rtl/ansi_code_page.h"

#include <algorithm>
#include <iterator>

#include "rtl/unicode.h"

namespace rtl::detail {

namespace {

// Windows-1252's bytes 0x80 to 0x9F. The five bytes it leaves undefined
// stand for the control characters of the same number, as Windows maps them.
constexpr char32_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

AnsiEncoder::Bytes Byte(unsigned value)
{
    AnsiEncoder::Bytes bytes;
    bytes.data[0] = static_cast<char>(value);
    bytes.size = 1;
    return bytes;
}

}  // namespace

AnsiEncoder::Bytes EncodeInAnsiCodePage(char32_t codePoint)
{
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF)) return Byte(codePoint);
    const auto* found = std::find(std::begin(kHighControls), std::end(kHighControls), codePoint);
    if (found == std::end(kHighControls)) return {};
    return Byte(0x80 + static_cast<unsigned>(found - std::begin(kHighControls)));
}

}  // namespace rtl::detail

namespace rtl {

std::string AnsiToUtf8(std::string_view text)
{
    std::string utf8;
    utf8.reserve(text.size() + text.size() / 8);
    while (!text.empty()) {
        // Most text is ASCII, the same bytes in UTF-8.
        const std::size_t ascii = unicode::AsciiPrefix(text);
        utf8.append(text.substr(0, ascii));
        text.remove_prefix(ascii);
        if (text.empty()) break;
        const auto value = static_cast<unsigned char>(text.front());
        unicode::AppendUtf8(utf8, value < 0xA0 ? detail::kHighControls[value - 0x80] : value);
        text.remove_prefix(1);
    }
    return utf8;
}

bool AnsiSingleByte()
{
    return true;  // Windows-1252
}

}  // namespace rtl
