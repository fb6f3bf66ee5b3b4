/*
 * Opens the shared directory connection on demand and appends calls to a tab-separated record
 * file. The settings come from environment variables: the record's path is read on construction,
 * the port and account only when Connection is first called. A refused connection leaves as a
 * ScriptError with the ADSI number, ready for the script.
 */
#include "session.h"

#include <windows.h>

#include <cstdio>

#include "dispatch_object.h"
#include "directory_testing/adsi_errors.h"
#include "rtl/system.h"
#include "rtl/wide_text.h"

namespace directory_bridge {

namespace {

std::wstring Environment(const char* name)
{
    return rtl::Utf8ToWide(rtl::EnvironmentVariable(name));
}

std::wstring RequiredEnvironment(const char* name)
{
    std::wstring value = Environment(name);
    // An unset variable and an empty one are treated alike.
    if (value.empty()) throw ScriptError{E_FAIL, L"Die Umgebungsvariable " + rtl::Utf8ToWide(name) + L" fehlt."};
    return value;
}

}  // namespace

Session::Session() : recordPath_(Environment("STANDORT_VERZEICHNIS_PROTOKOLL")) {}

const directory_testing::LdapConnection& Session::Connection()
{
    // If connecting throws, connection_ stays null and the next call tries again.
    if (!connection_) {
        const unsigned port = static_cast<unsigned>(std::stoul(RequiredEnvironment("STANDORT_VERZEICHNIS_PORT")));
        try {
            connection_ = std::make_unique<directory_testing::LdapConnection>(
                port, RequiredEnvironment("STANDORT_VERZEICHNIS_KONTO"),
                RequiredEnvironment("STANDORT_VERZEICHNIS_KENNWORT"));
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
    // Always ten characters, such as 0x00000000 for S_OK or 0x8000500D for a property not found.
    std::snprintf(number, sizeof number, "0x%08lX", static_cast<unsigned long>(outcome));
    const std::string line = rtl::WideToUtf8(call) + "\t" + rtl::WideToUtf8(dn) + "\t" + rtl::WideToUtf8(detail) +
                             "\t" + number + "\n";
    // Opened for each line, so that the record is complete however the
    // script ends.
    const HANDLE file = CreateFileW(recordPath_.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    // A record that cannot be opened is skipped silently, so the script's own outcome does not
    // change.
    if (file == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    CloseHandle(file);
}

}  // namespace directory_bridge
