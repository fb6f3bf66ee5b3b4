#include "rtl/system.h"

#include <windows.h>

#include "../native_path.h"
#include "rtl/wide_text.h"

namespace rtl {

bool FileExists(const std::string& path)
{
    const DWORD attributes = GetFileAttributesW(NativePath(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool DirectoryExists(const std::string& path)
{
    const DWORD attributes = GetFileAttributesW(NativePath(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::string EnvironmentVariable(const std::string& name)
{
    const std::wstring wideName = Utf8ToWide(name);
    std::wstring value(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetEnvironmentVariableW(wideName.c_str(), value.data(),
                                                     static_cast<DWORD>(value.size()));
        if (length == 0) return {};
        if (length < value.size()) {
            value.resize(length);
            return WideToUtf8(value);
        }
        value.resize(length);  // too small: length includes the terminator
    }
}

// Windows gives large pages only to accounts holding a privilege that
// administrators' accounts lack by default, and only for memory allocated as
// such: ordinary memory stays as it is.
void PreferLargePages(void*, std::size_t) {}

}  // namespace rtl
