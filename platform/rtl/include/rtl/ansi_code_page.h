#pragma once

#include <array>
#include <cstddef>
#include <string_view>
#include <unordered_map>

namespace rtl {

// The system's ANSI code page as a script written in it holds characters:
// on Windows the code page that GetACP names, elsewhere Windows-1252.
class AnsiEncoder {
public:
    // The bytes of `codePoint` in the code page, or an empty view when the
    // code page lacks it. A character is never replaced by a look-alike
    // ("Ł" is lacking, not "L"). The view stays valid as long as the encoder.
    std::string_view Encode(char32_t codePoint);

    struct Bytes {
        std::array<char, 2> data{};
        std::size_t size = 0;
    };

private:
    std::unordered_map<char32_t, Bytes> known_;  // asking the system is slow on Windows
};

namespace detail {
// Asks the platform; a size of 0 when the code page lacks the character.
AnsiEncoder::Bytes EncodeInAnsiCodePage(char32_t codePoint);
}  // namespace detail

}  // namespace rtl
