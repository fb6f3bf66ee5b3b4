#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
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
    std::string_view Encode(char32_t codePoint)
    {
        // Inline for the letters of European names, met once per name.
        if (codePoint < kDirect && direct_[codePoint].known)
            return {direct_[codePoint].data.data(), direct_[codePoint].size};
        return Learn(codePoint);
    }

    struct Bytes {
        std::array<char, 2> data{};
        std::uint8_t size = 0;
        bool known = false;  // in the encoder's tables: asked already
    };

private:
    std::string_view Learn(char32_t codePoint);

    // Asking the system is slow on Windows, so every answer is kept: the
    // letters of European names directly, all others in a map.
    static constexpr char32_t kDirect = 0x800;
    std::array<Bytes, kDirect> direct_{};
    std::unordered_map<char32_t, Bytes> others_;
};

// `text`, in the code page above, as UTF-8.
std::string AnsiToUtf8(std::string_view text);

// Whether every character of the code page above is one byte (Windows-1252
// and the other code pages of Europe), so that its text turns into UTF-8 byte
// by byte; not so in the East Asian code pages of two bytes, nor in UTF-8.
bool AnsiSingleByte();

namespace detail {
// Asks the platform; a size of 0 when the code page lacks the character.
AnsiEncoder::Bytes EncodeInAnsiCodePage(char32_t codePoint);
}  // namespace detail

}  // namespace rtl
