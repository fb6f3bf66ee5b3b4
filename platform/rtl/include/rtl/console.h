#pragma once

#include <cstdio>
#include <string_view>

namespace rtl {

// Writes UTF-8 text to a standard stream; on Windows converted to the
// console's code page, so umlauts read right in a console and in files that
// a redirection fills.
void WriteOutput(std::FILE* stream, std::string_view utf8);

}  // namespace rtl
