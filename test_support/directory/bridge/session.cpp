#include "session.h"

#include <windows.h>

#include <cstdio>
#include <optional>

#include "dispatch_object.h"
#include "directory_testing/adsi_errors.h"
#include "rtl/wide_text.h"

namespace directory_bridge {

namespace {

std::optional<std::wstring> Environment(const wchar_t* name)
{
    const DWORD size = GetEnvironmentVariableW(name, nullptr, 0);
    if (size == 0) return std::nullopt;
    std::wstring value(size, L'\0');
    value.resize(GetEnvironmentVariableW(name, value.data(), size));
    return value;
}

std::wstring RequiredEnvironment(const wchar_t* name)
{
    std::optional<std::wstring> value = Environment(name);
    if (!value) throw ScriptError{E_FAIL, std::wstring(L"Die Umgebungsvariable ") + name + L" fehlt."};
    return *value;
}

}  // namespace

Session::Session() : recordPath_(Environment(L"STANDORT_VERZEICHNIS_PROTOKOLL").value_or(L"")) {}

const directory_testing::LdapConnection& Session::Connection()
{
    if (!connection_) {
        const unsigned port = static_cast<unsigned>(std::stoul(RequiredEnvironment(L"STANDORT_VERZEICHNIS_PORT")));
        try {
            connection_ = std::make_unique<directory_testing::LdapConnection>(
                port, RequiredEnvironment(L"STANDORT_VERZEICHNIS_KONTO"),
                RequiredEnvironment(L"STANDORT_VERZEICHNIS_KENNWORT"));
        } catch (const directory_testing::LdapError& error) {
            throw ScriptError{directory_testing::AdsiErrorFor(error.Code()), error.ServerText()};
        }
    }
    return *connection_;
}

void Session::Record(std::wstring_view call, std::wstring_view dn, std::wstring_view detail, long outcome) const
{
    if (recordPath_.empty()) return;
    char number[16];
    std::snprintf(number, sizeof number, "0x%08lX", static_cast<unsigned long>(outcome));
    const std::string line = rtl::WideToUtf8(call) + "\t" + rtl::WideToUtf8(dn) + "\t" + rtl::WideToUtf8(detail) +
                             "\t" + number + "\n";
    // Opened for each line, so that the record is complete however the
    // script ends.
    const HANDLE file = CreateFileW(recordPath_.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    CloseHandle(file);
}

}  // namespace directory_bridge
