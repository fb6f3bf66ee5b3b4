#pragma once
// UTF-8 and UTF-16 as user lists and scripts need them: validating, decoding
// one character at a time, and encoding. Portable; no code page involved.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace rtl::unicode {

inline constexpr char32_t kReplacement = 0xFFFD;

// The character at the start of `text` and how many bytes it takes. An
// invalid sequence (overlong, a surrogate, beyond U+10FFFF, cut short) gives
// a length of 0.
struct Utf8Char {
    char32_t codePoint;
    std::size_t length;
};

namespace detail {
// The three- and four-byte forms, and every lead byte that starts none.
Utf8Char DecodeLongerUtf8(std::string_view text);
}  // namespace detail

// Inline for ASCII and the two-byte letters of European names, as lists and
// scripts are decoded character by character.
inline Utf8Char DecodeUtf8(std::string_view text)
{
    if (text.empty()) return {0, 0};
    const auto lead = static_cast<unsigned char>(text[0]);
    if (lead < 0x80) return {lead, 1};
    if (lead < 0xC2 || lead > 0xDF) return detail::DecodeLongerUtf8(text);
    if (text.size() < 2) return {0, 0};
    const auto next = static_cast<unsigned char>(text[1]);
    if ((next & 0xC0) != 0x80) return {0, 0};
    return {static_cast<char32_t>(((lead & 0x1Fu) << 6) | (next & 0x3Fu)), 2};
}

// How many bytes at the start of `text` are ASCII (below 0x80); eight at a
// time, as lists are mostly ASCII.
inline std::size_t AsciiPrefix(std::string_view text)
{
    constexpr std::uint64_t kHighBits = 0x8080808080808080u;
    constexpr std::size_t kBlock = sizeof(std::uint64_t);
    std::uint64_t block;
    std::size_t i = 0;
    for (; i + kBlock <= text.size(); i += kBlock) {
        std::memcpy(&block, text.data() + i, kBlock);
        if (block & kHighBits) break;
    }
    // Fewer than eight bytes left after ASCII blocks: the text's last eight
    // bytes, read again in part, tell at once whether the rest is ASCII.
    if (i + kBlock > text.size() && text.size() >= kBlock) {
        std::memcpy(&block, text.data() + text.size() - kBlock, kBlock);
        if (!(block & kHighBits)) return text.size();
    }
    while (i < text.size() && static_cast<unsigned char>(text[i]) < 0x80) ++i;
    return i;
}

// What one pass over a text finds out about it as UTF-8.
struct Utf8Check {
    std::size_t validUpTo;  // where the first invalid sequence starts; the size when there is none
    bool beyondAscii;       // a valid character beyond ASCII before that
    bool Valid(std::string_view text) const { return validUpTo == text.size(); }
};
Utf8Check CheckUtf8(std::string_view text);

// Writes the UTF-8 of `codePoint` at `out` (room for four bytes); gives its
// length.
std::size_t EncodeUtf8(char32_t codePoint, char* out);
void AppendUtf8(std::string& out, char32_t codePoint);

// The UTF-16 code units of a character: one, or a surrogate pair.
struct Utf16Units {
    char16_t units[2];
    std::size_t count;
};
Utf16Units ToUtf16(char32_t codePoint);

inline bool IsHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
inline bool IsLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace rtl::unicode
