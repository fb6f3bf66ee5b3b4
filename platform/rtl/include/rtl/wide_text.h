#pragma once
// Conversions at the Win32 boundary (Windows builds only). The programs keep
// their own texts and paths in UTF-8, and user data in the encoding its file
// was read in.

#include <string>
#include <string_view>

#include "rtl/text_encoding.h"

namespace rtl {

std::wstring ToWide(unsigned codePage, std::string_view text);
std::string FromWide(unsigned codePage, std::wstring_view text);

std::wstring Utf8ToWide(std::string_view text);
std::string WideToUtf8(std::wstring_view text);
std::wstring AnsiToWide(std::string_view text);
std::wstring TextToWide(TextEncoding encoding, std::string_view text);
std::string WideToAnsi(std::wstring_view text);

}  // namespace rtl
