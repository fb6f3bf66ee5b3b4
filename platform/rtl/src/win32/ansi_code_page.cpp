#include "rtl/ansi_code_page.h"

#include <windows.h>

#include "rtl/unicode.h"
#include "rtl/wide_text.h"

namespace rtl::detail {

AnsiEncoder::Bytes EncodeInAnsiCodePage(char32_t codePoint)
{
    const unicode::Utf16Units utf16 = unicode::ToUtf16(codePoint);
    wchar_t units[2] = {static_cast<wchar_t>(utf16.units[0]), static_cast<wchar_t>(utf16.units[1])};
    char bytes[8];
    BOOL usedDefault = FALSE;
    // Without best fit, a character the code page lacks comes out as the
    // default character and is reported, instead of turning into a look-alike.
    // A code page that cannot say so (UTF-8 as the ANSI code page) fails
    // here, and every character goes the safe way, as lacking.
    const int size = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, units, static_cast<int>(utf16.count), bytes,
                                         sizeof bytes, nullptr, &usedDefault);
    if (size <= 0 || size > 2 || usedDefault) return {};
    AnsiEncoder::Bytes result;
    result.data = {bytes[0], size == 2 ? bytes[1] : '\0'};
    result.size = static_cast<std::uint8_t>(size);
    return result;
}

}  // namespace rtl::detail

namespace rtl {

std::string AnsiToUtf8(std::string_view text)
{
    return WideToUtf8(AnsiToWide(text));
}

bool AnsiSingleByte()
{
    // Asked once: every name of a list asks.
    static const bool singleByte = [] {
        CPINFO info;
        return GetCPInfo(CP_ACP, &info) && info.MaxCharSize == 1;
    }();
    return singleByte;
}

}  // namespace rtl
