/*
 * Converts text between UTF-16 and 8-bit encodings. ToWide and FromWide ask Windows for the length
 * first and convert in a second call; writing ANSI goes through AnsiEncoder instead, one character
 * at a time.
 */
#include "rtl/wide_text.h"

#include <windows.h>

#include "rtl/ansi_code_page.h"
#include "rtl/unicode.h"

namespace rtl {

std::wstring ToWide(UINT codePage, std::string_view text)
{
    // Windows treats a length of 0 as an error, so empty text is answered here.
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    // With the size given, no terminator is needed in the text or counted in the length.
    const int length = MultiByteToWideChar(codePage, 0, text.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(codePage, 0, text.data(), size, wide.data(), length);
    return wide;
}

std::string FromWide(UINT codePage, std::wstring_view text)
{
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    const int length = WideCharToMultiByte(codePage, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(codePage, 0, text.data(), size, narrow.data(), length, nullptr, nullptr);
    return narrow;
}

std::wstring Utf8ToWide(std::string_view text) { return ToWide(CP_UTF8, text); }
std::string WideToUtf8(std::wstring_view text) { return FromWide(CP_UTF8, text); }
std::wstring AnsiToWide(std::string_view text) { return ToWide(CP_ACP, text); }
std::string WideToAnsi(std::wstring_view text)
{
    // The program's one ANSI encoder, as the scripts are written: a character
    // the code page lacks becomes "?", never a look-alike ("Ł" is not "L").
    AnsiEncoder encoder;
    std::string ansi;
    ansi.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t codePoint = text[i];
        // Two units make one character: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600, and
        // ++i steps over the second. A surrogate without its partner goes to the encoder as it is.
        if (unicode::IsHighSurrogate(codePoint) && i + 1 < text.size() && unicode::IsLowSurrogate(text[i + 1]))
            codePoint = 0x10000 + ((codePoint - 0xD800) << 10) + (text[++i] - 0xDC00u);
        const std::string_view bytes = encoder.Encode(codePoint);
        if (bytes.empty())
            ansi += '?';
        else
            ansi += bytes;
    }
    return ansi;
}

std::wstring TextToWide(TextEncoding encoding, std::string_view text)
{
    return encoding == TextEncoding::kUtf8 ? Utf8ToWide(text) : AnsiToWide(text);
}

}  // namespace rtl
