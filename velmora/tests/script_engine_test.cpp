// Runs a written script with the real VBScript engine (cscript) against a
// stand-in for the directory: the stand-in, put in front of the script,
// records every bind, Put, PutEx and SetInfo in a UTF-16 file, so the test
// sees exactly the values the directory would have received.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "rtl/wide_text.h"
#include "test_support/files.h"
#include "velmora/update_script_writer.h"
#include "velmora/user_list_import.h"

namespace {

std::string StandIn(const std::string& recordPath)
{
    return "Dim recordFile\r\n"
           "Set recordFile = CreateObject(\"Scripting.FileSystemObject\").CreateTextFile(\"" + recordPath +
           "\", True, True)\r\n"
           "Class StandInUser\r\n"
           "    Public Sub Put(name, value)\r\n"
           "        recordFile.WriteLine \"Put|\" & name & \"|\" & value\r\n"
           "    End Sub\r\n"
           "    Public Sub PutEx(control, name, value)\r\n"
           "        recordFile.WriteLine \"PutEx|\" & control & \"|\" & name & \"|\" & value\r\n"
           "    End Sub\r\n"
           "    Public Sub SetInfo()\r\n"
           "        recordFile.WriteLine \"SetInfo\"\r\n"
           "    End Sub\r\n"
           "End Class\r\n"
           "Function GetObject(path)\r\n"
           "    recordFile.WriteLine \"GetObject|\" & path\r\n"
           "    Set GetObject = New StandInUser\r\n"
           "End Function\r\n";
}

DWORD RunScriptEngine(const std::string& scriptPath)
{
    std::wstring commandLine = L"cscript.exe //nologo //B \"" + rtl::Utf8ToWide(scriptPath) + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr,
                        &startup, &process))
        return GetLastError();
    WaitForSingleObject(process.hProcess, 60'000);
    DWORD exitCode = 0;
    GetExitCodeProcess(process.hProcess, &exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return exitCode;
}

// The record's lines, in UTF-8.
std::vector<std::string> RecordLines(const std::string& path)
{
    const std::string bytes = test_support::ReadBytes(path);
    std::wstring text(bytes.size() / 2, L'\0');
    std::memcpy(text.data(), bytes.data(), text.size() * 2);
    if (!text.empty() && text.front() == 0xFEFF) text.erase(0, 1);
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find(L"\r\n", start);
        lines.push_back(rtl::WideToUtf8(text.substr(start, end - start)));
        start = end == std::wstring::npos ? text.size() : end + 2;
    }
    return lines;
}

TEST(ScriptEngine, TheDirectoryReceivesEveryCellUnchanged)
{
    test_support::TempDir dir;
    // The user list in the ANSI code page: umlauts, double quotes, a quoted
    // semicolon and a distinguished name with a slash.
    test_support::WriteBytes(
        dir.Path("benutzer.csv"),
        "Name;Vorname;Titel;Abteilung;Telefon;Mobil;Fax;Bemerkung;DN\r\n"
        "M\xfcller;J\xf6rg;Leiter \"Gro\xdf" "kunden\" Nord;\"Vertrieb; Innendienst\";+49 30 12-0;;+49 30 12-9;x;"
        "CN=J\xf6rg M\xfcller,OU=IT/Support,DC=firma,DC=de\r\n"
        "O\"Neil;;;;;;;;CN=Sean O\"Neil,DC=firma,DC=de\r\n");
    velmora::UserTable table;
    velmora::ImportUserList(dir.Path("benutzer.csv"), table);
    velmora::WriteUpdateScript(table, dir.Path("velmora.vbs"));

    const std::string record = dir.Path("record.txt");
    test_support::WriteBytes(dir.Path("run.vbs"), StandIn(record) + test_support::ReadBytes(dir.Path("velmora.vbs")));
    ASSERT_EQ(RunScriptEngine(dir.Path("run.vbs")), 0u);

    const std::vector<std::string> expected{
        "GetObject|LDAP://CN=Jörg Müller,OU=IT\\/Support,DC=firma,DC=de",
        "Put|givenName|Jörg",
        "Put|sn|Müller",
        "Put|title|Leiter \"Großkunden\" Nord",
        "Put|Department|Vertrieb; Innendienst",
        "Put|telephoneNumber|+49 30 12-0",
        "PutEx|1|mobile|0",
        "Put|facsimileTelephoneNumber|+49 30 12-9",
        "SetInfo",
        "GetObject|LDAP://CN=Sean O\"Neil,DC=firma,DC=de",
        "PutEx|1|givenname|0",
        "Put|sn|O\"Neil",
        "PutEx|1|title|0",
        "PutEx|1|department|0",
        "PutEx|1|TelephoneNumber|0",
        "PutEx|1|mobile|0",
        "PutEx|1|facsimileTelephoneNumber|0",
        "SetInfo",
    };
    EXPECT_EQ(RecordLines(record), expected);
}

// Wine's own ChrW is an empty stub that ends the script, so this stand-in
// takes its place: it leaves each code unit as a marker "[n]" in the value,
// which the test turns back into the character.
constexpr const char* kChrWStandIn =
    "Function ChrW(unit)\r\n"
    "    ChrW = \"[\" & unit & \"]\"\r\n"
    "End Function\r\n";

// A recorded line with every "[n]" marker of a UTF-16 code unit turned back
// into its character, in UTF-8.
std::string ResolveCodeUnits(const std::string& line)
{
    std::wstring wide = rtl::Utf8ToWide(line);
    for (std::size_t open; (open = wide.find(L'[')) != std::wstring::npos;) {
        const std::size_t close = wide.find(L']', open);
        const auto unit = static_cast<wchar_t>(std::stoul(wide.substr(open + 1, close - open - 1)));
        wide.replace(open, close - open + 1, 1, unit);
    }
    return rtl::WideToUtf8(wide);
}

TEST(ScriptEngine, CharactersOutsideTheCodePageReachTheDirectoryExactly)
{
    test_support::TempDir dir;
    // A UTF-8 list with Polish, Turkish, Czech and Chinese names and an emoji;
    // ó and ü are in the code page, the others are not.
    test_support::WriteBytes(dir.Path("benutzer.csv"),
                             "Name;Vorname;Titel;Abteilung;Telefon;Mobil;Fax;Bemerkung;DN\r\n"
                             "Wr\xc3\xb3" "bel;\xc5\x81ukasz;\xf0\x9f\x9a\x80 Raketen;;;;;;CN=\xc5\x81ukasz/\xc5\x9e,DC=de\r\n"
                             "Dvo\xc5\x99\xc3\xa1k;\xe7\x8e\x8b;\"\xc3\xbc\"\xc5\x9e\";;;;;;CN=\xe7\x8e\x8b\r\n");
    velmora::UserTable table;
    velmora::ImportUserList(dir.Path("benutzer.csv"), table);
    velmora::WriteUpdateScript(table, dir.Path("velmora.vbs"));

    const std::string record = dir.Path("record.txt");
    test_support::WriteBytes(dir.Path("run.vbs"),
                             kChrWStandIn + StandIn(record) + test_support::ReadBytes(dir.Path("velmora.vbs")));
    ASSERT_EQ(RunScriptEngine(dir.Path("run.vbs")), 0u);

    const std::vector<std::string> lines = RecordLines(record);
    // The markers show that each character went as ChrW of its code units.
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], "GetObject|LDAP://CN=[321]ukasz\\/[350],DC=de");
    EXPECT_EQ(lines[3], "Put|title|[55357][56960] Raketen");

    std::vector<std::string> resolved;
    for (const std::string& line : lines) resolved.push_back(ResolveCodeUnits(line));
    const std::vector<std::string> expected{
        "GetObject|LDAP://CN=Łukasz\\/Ş,DC=de",
        "Put|givenName|Łukasz",
        "Put|sn|Wróbel",
        "Put|title|🚀 Raketen",
        "PutEx|1|department|0",
        "PutEx|1|TelephoneNumber|0",
        "PutEx|1|mobile|0",
        "PutEx|1|facsimileTelephoneNumber|0",
        "SetInfo",
        "GetObject|LDAP://CN=王",
        "Put|givenName|王",
        "Put|sn|Dvořák",
        "Put|title|ü\"Ş",
        "PutEx|1|department|0",
        "PutEx|1|TelephoneNumber|0",
        "PutEx|1|mobile|0",
        "PutEx|1|facsimileTelephoneNumber|0",
        "SetInfo",
    };
    EXPECT_EQ(resolved, expected);
}

}  // namespace
