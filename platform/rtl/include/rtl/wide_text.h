#pragma once
// Conversions at the Win32 boundary (Windows builds only). The programs keep
// their own texts and paths in UTF-8 and the user data in the ANSI code page.

#include <string>
#include <string_view>

namespace rtl {

std::wstring ToWide(unsigned codePage, std::string_view text);
std::string FromWide(unsigned codePage, std::wstring_view text);

std::wstring Utf8ToWide(std::string_view text);
std::string WideToUtf8(std::wstring_view text);
std::wstring AnsiToWide(std::string_view text);
std::string WideToAnsi(std::wstring_view text);

}  // namespace rtl
