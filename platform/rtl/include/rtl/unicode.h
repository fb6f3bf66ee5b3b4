#pragma once
// UTF-8 and UTF-16 as user lists and scripts need them: validating, decoding
// one character at a time, and encoding. Portable; no code page involved.

#include <cstddef>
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
Utf8Char DecodeUtf8(std::string_view text);

// How many bytes at the start of `text` are ASCII (below 0x80).
std::size_t AsciiPrefix(std::string_view text);

// Where the first invalid sequence of `text` starts, or npos when it is all
// valid UTF-8.
std::size_t FindInvalidUtf8(std::string_view text);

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
