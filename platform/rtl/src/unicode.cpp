/*
 * Converts single characters between code points, UTF-8 and UTF-16, and measures how much of a
 * text is valid UTF-8. Decoding is strict and reports malformed or cut-off bytes as length 0,
 * which is where CheckUtf8 stops. The encoders do not check what they are given, so surrogates and
 * values above 0x10FFFF have to be kept out by the caller.
 */
#include "rtl/unicode.h"

namespace rtl::unicode {

namespace {

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

// The text must not be empty, since its first byte is read unchecked. E2 82 AC is put together as
// 0x2, then 0x82, then 0x20AC, six bits for each further byte.
Utf8Char detail::DecodeLongerUtf8(std::string_view text)
{
    const auto lead = static_cast<unsigned char>(text[0]);

    // The lead byte gives the length, its payload bits, and the smallest
    // character of that length (anything below is an overlong form).
    struct Form {
        std::size_t length;
        char32_t payloadMask;
        char32_t smallest;
    };
    Form form{};
    // Only leads of three and four bytes are taken; others, two-byte leads included, count as
    // malformed here.
    if (lead >= 0xE0 && lead <= 0xEF) form = {3, 0x0F, 0x800};
    else if (lead >= 0xF0 && lead <= 0xF4) form = {4, 0x07, 0x10000};
    else return {0, 0};

    const std::size_t length = form.length;
    char32_t codePoint = lead & form.payloadMask;
    if (text.size() < length) return {0, 0};
    for (std::size_t i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (!IsContinuation(byte)) return {0, 0};
        codePoint = (codePoint << 6) | (byte & 0x3Fu);
    }
    // E0 80 80 gives 0 and is overlong, ED A0 80 gives the surrogate 0xD800, and F4 90 80 80 gives
    // 0x110000, past the last character.
    if (codePoint < form.smallest || codePoint > 0x10FFFF || IsHighSurrogate(codePoint) || IsLowSurrogate(codePoint))
        return {0, 0};
    return {codePoint, length};
}

Utf8Check CheckUtf8(std::string_view text)
{
    Utf8Check check{0, false};
    // A reference into the result: moving i forward is what records the valid length, whichever
    // way the loop ends.
    std::size_t& i = check.validUpTo;
    while (i < text.size()) {
        i += AsciiPrefix(text.substr(i));
        if (i == text.size()) break;
        const std::size_t length = DecodeUtf8(text.substr(i)).length;
        // Without this stop a length of 0 would leave i in place and the loop would never end.
        if (length == 0) break;
        check.beyondAscii = true;
        i += length;
    }
    return check;
}

// `out` needs room for up to four bytes; no terminator is written, and the return value is the
// number used.
std::size_t EncodeUtf8(char32_t codePoint, char* out)
{
    const auto byte = [](char32_t bits) { return static_cast<char>(bits); };
    if (codePoint < 0x80) {
        out[0] = byte(codePoint);
        return 1;
    }
    if (codePoint < 0x800) {
        out[0] = byte(0xC0 | (codePoint >> 6));
        out[1] = byte(0x80 | (codePoint & 0x3F));
        return 2;
    }
    if (codePoint < 0x10000) {
        out[0] = byte(0xE0 | (codePoint >> 12));
        out[1] = byte(0x80 | ((codePoint >> 6) & 0x3F));
        out[2] = byte(0x80 | (codePoint & 0x3F));
        return 3;
    }
    out[0] = byte(0xF0 | (codePoint >> 18));
    out[1] = byte(0x80 | ((codePoint >> 12) & 0x3F));
    out[2] = byte(0x80 | ((codePoint >> 6) & 0x3F));
    out[3] = byte(0x80 | (codePoint & 0x3F));
    return 4;
}

void AppendUtf8(std::string& out, char32_t codePoint)
{
    char bytes[4];
    out.append(bytes, EncodeUtf8(codePoint, bytes));
}

Utf16Units ToUtf16(char32_t codePoint)
{
    if (codePoint < 0x10000) return {{static_cast<char16_t>(codePoint), 0}, 1};
    // U+1F600 leaves the offset 0xF600: its upper ten bits, 0x3D, give 0xD83D and its lower ten,
    // 0x200, give 0xDE00.
    const char32_t offset = codePoint - 0x10000;
    return {{static_cast<char16_t>(0xD800 + (offset >> 10)), static_cast<char16_t>(0xDC00 + (offset & 0x3FF))}, 2};
}

}  // namespace rtl::unicode
