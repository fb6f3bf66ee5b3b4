#include "rtl/console.h"

#include <windows.h>

#include "rtl/wide_text.h"

namespace rtl {

void WriteOutput(std::FILE* stream, std::string_view utf8)
{
    // A console shows every character when it is given UTF-16.
    const HANDLE handle = GetStdHandle(stream == stderr ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    if (handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode)) {
        std::fflush(stream);
        const std::wstring wide = Utf8ToWide(utf8);
        DWORD written = 0;
        WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
        return;
    }
    // Redirected: in the console's code page, as the system's own tools write.
    UINT codePage = GetConsoleOutputCP();
    if (codePage == 0) codePage = GetOEMCP();  // no console at all: as a console would show it
    const std::string text = FromWide(codePage, Utf8ToWide(utf8));
    std::fwrite(text.data(), 1, text.size(), stream);
    std::fflush(stream);
}

}  // namespace rtl
