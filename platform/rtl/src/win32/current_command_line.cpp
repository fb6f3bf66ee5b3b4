/*
 * Builds the process's command line on the first call to Current and hands out the same object
 * from then on.
 */
#include <windows.h>

#include "rtl/command_line.h"
#include "rtl/wide_text.h"

namespace rtl {

namespace {
std::string ModulePath()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        // A buffer that is too small comes back full, with its own size as the length, so only a
        // smaller length proves the path complete. Otherwise the size doubles: 260, 520, 1040.
        if (length < path.size()) {
            path.resize(length);
            return WideToUtf8(path);
        }
        path.resize(path.size() * 2);
    }
}
}  // namespace

const CommandLine& CommandLine::Current()
{
    static const CommandLine current = [] {
        std::vector<std::string> arguments = SplitCommandLine(WideToUtf8(GetCommandLineW()));
        // Index 0 is the program's real path, not however it was typed.
        if (arguments.empty())
            arguments.push_back(ModulePath());
        else
            arguments.front() = ModulePath();
        return CommandLine(std::move(arguments));
    }();
    return current;
}

}  // namespace rtl
