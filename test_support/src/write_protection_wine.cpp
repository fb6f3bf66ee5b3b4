// Under Wine, as on Linux, root ignores the read-only attribute; the
// immutable attribute, set by the host's chattr, makes even root's writes
// fail with "access denied".
#include <windows.h>

#include <stdexcept>
#include <string>

#include "rtl/wide_text.h"
#include "test_support/write_protection.h"
#include "wine_host.h"

namespace test_support {

namespace {

void Chattr(const std::string& path, const wchar_t* change)
{
    RunOnHost(std::wstring(L"/usr/bin/chattr ") + change + L" \"" + HostPath(path) + L"\"");
}

// A folder is writable when a new file can be made in it.
bool Writable(const std::string& path)
{
    const std::wstring wide = rtl::Utf8ToWide(path);
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    const bool folder = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
    const HANDLE file = folder ? CreateFileW((wide + L"\\write-probe").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                             FILE_FLAG_DELETE_ON_CLOSE, nullptr)
                               : CreateFileW(wide.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    CloseHandle(file);
    return true;
}

}  // namespace

WriteProtection::WriteProtection(std::string path) : path_(std::move(path)), immutable_(true)
{
    Chattr(path_, L"+i");
    if (!WaitFor([this] { return !Writable(path_); })) throw std::runtime_error("chattr had no effect on " + path_);
}

WriteProtection::~WriteProtection()
{
    Chattr(path_, L"-i");
    // Should it not have worked, the folder's removal will report it.
    WaitFor([this] { return Writable(path_); });
}

}  // namespace test_support
