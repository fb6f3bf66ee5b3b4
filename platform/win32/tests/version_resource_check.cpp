// version_resource_check PROGRAM VERSION DESCRIPTION
// Reads a program's version resource as Windows' file properties do and
// checks what administrators see there: the file version, German (1031)
// with code page 1252, and the German company, product and description.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "rtl/command_line.h"
#include "rtl/wide_text.h"

namespace {

// Failed checks are counted, not fatal, so one run reports them all.
int failures = 0;

void Expect(bool condition, const std::string& what)
{
    if (condition) return;
    std::fprintf(stderr, "FEHLER: %s\n", what.c_str());
    ++failures;
}

// The key names language and code page in hexadecimal: 0407 is 1031 and 04E4 is 1252. A missing
// value and an empty one both give an empty string.
std::wstring StringValue(const std::vector<char>& info, const wchar_t* name)
{
    const std::wstring key = std::wstring(L"\\StringFileInfo\\040704E4\\") + name;
    void* value = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(info.data(), key.c_str(), &value, &length) || length == 0) return {};
    return static_cast<const wchar_t*>(value);
}

}  // namespace

int main()
{
    const rtl::CommandLine& commandLine = rtl::CommandLine::Current();
    // Count leaves out the program's own name, as the arguments are At(1) to At(3). Wrong usage
    // ends with 2, a failed check with 1.
    if (commandLine.Count() != 3) {
        std::fprintf(stderr, "Aufruf: version_resource_check PROGRAMM VERSION BESCHREIBUNG\n");
        return 2;
    }
    const std::wstring program = rtl::Utf8ToWide(commandLine.At(1));
    const std::string version = commandLine.At(2);
    const std::wstring description = rtl::Utf8ToWide(commandLine.At(3));

    // The size is 0 for a file without version information, which leaves the vector empty.
    std::vector<char> info(GetFileVersionInfoSizeW(program.c_str(), nullptr));
    if (info.empty() || !GetFileVersionInfoW(program.c_str(), 0, static_cast<DWORD>(info.size()), info.data())) {
        std::fprintf(stderr, "FEHLER: keine Versionsinformation in %s\n", commandLine.At(1).c_str());
        return 1;
    }

    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &length);
    Expect(fixed != nullptr, "feste Versionsangaben fehlen");
    if (fixed) {
        const std::string fileVersion =
            std::to_string(HIWORD(fixed->dwFileVersionMS)) + "." + std::to_string(LOWORD(fixed->dwFileVersionMS)) + "." +
            std::to_string(HIWORD(fixed->dwFileVersionLS)) + "." + std::to_string(LOWORD(fixed->dwFileVersionLS));
        Expect(fileVersion == version, "Dateiversion " + fileVersion + " statt " + version);
    }

    WORD* translation = nullptr;
    VerQueryValueW(info.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation), &length);
    // `length` counts bytes: 4 are one pair of language and code page, and only the first pair is
    // looked at.
    Expect(translation && length >= 4 && translation[0] == 0x0407 && translation[1] == 1252,
           "Sprache nicht Deutsch (1031) mit Codepage 1252");

    // The text is stored apart from the fixed numbers checked above, so the two could differ.
    Expect(StringValue(info, L"FileVersion") == rtl::Utf8ToWide(version), "FileVersion weicht ab");
    Expect(StringValue(info, L"FileDescription") == description, "FileDescription weicht ab");
    Expect(!StringValue(info, L"CompanyName").empty(), "CompanyName fehlt");
    Expect(!StringValue(info, L"ProductName").empty(), "ProductName fehlt");
    return failures == 0 ? 0 : 1;
}
