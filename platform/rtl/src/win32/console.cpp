#include "rtl/console.h"

#include <windows.h>

#include "rtl/wide_text.h"

namespace rtl {

void WriteOutput(std::FILE* stream, std::string_view utf8)
{
    UINT codePage = GetConsoleOutputCP();
    if (codePage == 0) codePage = GetOEMCP();  // no console: as a console would show it
    const std::string text = FromWide(codePage, Utf8ToWide(utf8));
    std::fwrite(text.data(), 1, text.size(), stream);
    std::fflush(stream);
}

}  // namespace rtl
