// Under Wine, as on Linux, root ignores the read-only attribute; the
// immutable attribute, set by the host's chattr, makes even root's writes
// fail with "access denied". Wine starts host programs with start /unix.
#include <windows.h>

#include <stdexcept>
#include <string>

#include "rtl/wide_text.h"
#include "test_support/write_protection.h"

namespace test_support {

namespace {

std::wstring UnixPath(const std::string& path)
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

void Chattr(const std::string& path, const wchar_t* change)
{
    std::wstring commandLine =
        std::wstring(L"start.exe /wait /unix /usr/bin/chattr ") + change + L" \"" + UnixPath(path) + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr,
                        &startup, &process))
        throw std::runtime_error("cannot start chattr");
    WaitForSingleObject(process.hProcess, 60'000);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
}

bool Writable(const std::string& path)
{
    const HANDLE file = CreateFileW(rtl::Utf8ToWide(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    CloseHandle(file);
    return true;
}

// start /wait does not always wait for a host program, so wait for its effect.
void WaitUntilWritable(const std::string& path, bool writable)
{
    for (int attempt = 0; attempt < 200 && Writable(path) != writable; ++attempt) Sleep(50);
    if (Writable(path) != writable) throw std::runtime_error("chattr had no effect on " + path);
}

}  // namespace

WriteProtection::WriteProtection(std::string path) : path_(std::move(path)), immutable_(true)
{
    Chattr(path_, L"+i");
    WaitUntilWritable(path_, false);
}

WriteProtection::~WriteProtection()
{
    Chattr(path_, L"-i");
    try {
        WaitUntilWritable(path_, true);
    } catch (const std::exception&) {
        // The folder's removal will report it.
    }
}

}  // namespace test_support
