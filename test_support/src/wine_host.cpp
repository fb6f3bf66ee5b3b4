#include "wine_host.h"

#include <windows.h>

#include <stdexcept>

#include "rtl/wide_text.h"

namespace test_support {

std::wstring HostPath(const std::string& path)
{
    using ToUnix = char*(CDECL*)(LPCWSTR);
    const auto toUnix = reinterpret_cast<ToUnix>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (!toUnix) throw std::runtime_error("not running under Wine");
    char* unixPath = toUnix(rtl::Utf8ToWide(path).c_str());
    if (!unixPath) throw std::runtime_error("no host path for " + path);
    const std::wstring result = rtl::Utf8ToWide(unixPath);
    HeapFree(GetProcessHeap(), 0, unixPath);
    return result;
}

void RunOnHost(const std::wstring& commandLine)
{
    std::wstring startLine = L"start.exe /wait /unix " + commandLine;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, startLine.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr,
                        &startup, &process))
        throw std::runtime_error("cannot start a host program");
    WaitForSingleObject(process.hProcess, 60'000);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
}

bool WaitFor(const std::function<bool()>& done)
{
    for (int attempt = 0; attempt < 600 && !done(); ++attempt) Sleep(50);
    return done();
}

}  // namespace test_support
