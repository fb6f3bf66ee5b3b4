#pragma once

#include <cstdio>
#include <string_view>

namespace rtl {

// Writes UTF-8 text to a standard stream. On Windows a console gets it as
// UTF-16, so that every character reads right; a redirected stream gets it
// in the console's code page, as the system's own tools write.
void WriteOutput(std::FILE* stream, std::string_view utf8);

}  // namespace rtl
