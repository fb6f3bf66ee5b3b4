// Runs a written script with the real VBScript engine (cscript) against a
// stand-in for the directory: the stand-in, put in front of the script,
// records every bind, Put, PutEx and SetInfo in a UTF-16 file, so the test
// sees exactly the values the directory would have received, and fails the
// calls a test chooses with Err.Raise, as the directory would.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "rtl/wide_text.h"
#include "test_support/files.h"
#include "test_support/script_engine.h"
#include "velmora/core/imported_user_list.h"
#include "velmora/core/update_script_writer.h"

namespace {

using velmora::ScriptStyle;

// A call the stand-in fails: the call recorded as `call` on the object bound
// under `path` (a bind is "GetObject|" and its own path), raising the
// VBScript expressions `number` and `description`.
struct Failure {
    std::string path;
    std::string call;
    std::string number;
    std::string description;
};

// A VBScript string literal of ANSI text.
std::string Literal(std::string_view text)
{
    std::string literal = "\"";
    for (const char c : text) literal += c == '"' ? std::string("\"\"") : std::string(1, c);
    return literal + "\"";
}

std::string StandIn(const std::string& recordPath, const std::vector<Failure>& failures)
{
    std::string failing;
    for (const Failure& failure : failures)
        failing += "    If path = " + Literal(failure.path) + " And what = " + Literal(failure.call) +
                   " Then Err.Raise " + failure.number + ", \"Verzeichnis\", " + failure.description + "\r\n";
    return "Dim recordFile\r\n"
           "Set recordFile = CreateObject(\"Scripting.FileSystemObject\").CreateTextFile(" + Literal(recordPath) +
           ", True, True)\r\n"
           "Sub Perform(path, what)\r\n"
           "    recordFile.WriteLine what\r\n" +
           failing +
           "End Sub\r\n"
           "Class StandInUser\r\n"
           "    Public Path\r\n"
           "    Public Sub Put(name, value)\r\n"
           "        Perform Path, \"Put|\" & name & \"|\" & value\r\n"
           "    End Sub\r\n"
           "    Public Sub PutEx(control, name, value)\r\n"
           "        Perform Path, \"PutEx|\" & control & \"|\" & name & \"|\" & value\r\n"
           "    End Sub\r\n"
           "    Public Sub SetInfo()\r\n"
           "        Perform Path, \"SetInfo\"\r\n"
           "    End Sub\r\n"
           "End Class\r\n"
           "Function GetObject(path)\r\n"
           "    Perform path, \"GetObject|\" & path\r\n"
           "    Set GetObject = New StandInUser\r\n"
           "    GetObject.Path = path\r\n"
           "End Function\r\n";
}

// Wine's ChrW is an empty stub. This stand-in writes each code as <U+HEX>,
// which shows where the script used ChrW and with which code.
constexpr const char* kChrWStandIn =
    "Function ChrW(code)\r\n"
    "    ChrW = \"<U+\" & Hex(code) & \">\"\r\n"
    "End Function\r\n";

struct ScriptRun {
    unsigned long exitCode;
    std::vector<std::string> output;  // what the script echoed
    std::vector<std::string> record;  // the calls on the directory
};

class ScriptEngine : public testing::Test {
protected:
    // Imports `list`, writes the script in `style` and runs it, with `prelude`
    // and the stand-in in front.
    ScriptRun Run(std::string_view list, ScriptStyle style, const std::vector<Failure>& failures = {},
                  std::string_view prelude = {})
    {
        test_support::WriteBytes(dir_.Path("benutzer.csv"), list);
        velmora::ImportedUserList imported;
        velmora::ImportUsers(dir_.Path("benutzer.csv"), imported);
        velmora::WriteUpdateScript(imported.Table(), dir_.Path("velmora.vbs"), style);

        const std::string record = dir_.Path("record.txt");
        test_support::WriteBytes(dir_.Path("run.vbs"), std::string(prelude) + StandIn(record, failures) +
                                                           test_support::ReadBytes(dir_.Path("velmora.vbs")));
        const test_support::EngineRun run = test_support::RunScriptEngine(dir_.Path("run.vbs"));
        return {run.exitCode, run.output, test_support::Utf16FileLines(record)};
    }

    test_support::TempDir dir_;
};

// The calls of a user whose other cells are empty.
std::vector<std::string> NameOnlyCalls(const std::string& path, const std::string& givenName,
                                       const std::string& surname)
{
    return {"GetObject|" + path,           "Put|givenName|" + givenName,
            "Put|sn|" + surname,           "PutEx|1|title|0",
            "PutEx|1|department|0",        "PutEx|1|TelephoneNumber|0",
            "PutEx|1|mobile|0",            "PutEx|1|facsimileTelephoneNumber|0",
            "SetInfo"};
}

std::vector<std::string> Joined(std::initializer_list<std::vector<std::string>> parts)
{
    std::vector<std::string> joined;
    for (const std::vector<std::string>& part : parts) joined.insert(joined.end(), part.begin(), part.end());
    return joined;
}

const std::string kNoSuchObject = "&H80072030";
const std::string kNoSuchObjectText = "\"Es ist kein solches Objekt auf dem Server vorhanden.\"";

TEST_F(ScriptEngine, TheDirectoryReceivesEveryCellUnchangedInBothStyles)
{
    // The user list in the ANSI code page: umlauts, double quotes, a quoted
    // semicolon and a distinguished name with a slash.
    const std::string list =
        "Name;Vorname;Titel;Abteilung;Telefon;Mobil;Fax;Bemerkung;DN\r\n"
        "M\xfcller;J\xf6rg;Leiter \"Gro\xdf" "kunden\" Nord;\"Vertrieb; Innendienst\";+49 30 12-0;;+49 30 12-9;x;"
        "CN=J\xf6rg M\xfcller,OU=IT/Support,DC=firma,DC=de\r\n"
        "O\"Neil;;;;;;;;CN=Sean O\"Neil,DC=firma,DC=de\r\n";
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
    const std::vector<std::string> names{"Jörg Müller", " O\"Neil"};

    const ScriptRun stopping = Run(list, ScriptStyle::kStopAtFirstError);
    EXPECT_EQ(stopping.exitCode, 0u);
    EXPECT_EQ(stopping.record, expected);
    EXPECT_EQ(stopping.output, names);

    const ScriptRun continuing = Run(list, ScriptStyle::kContinueOnError);
    EXPECT_EQ(continuing.exitCode, 0u);
    EXPECT_EQ(continuing.record, expected);
    EXPECT_EQ(continuing.output, Joined({names, {"Fertig: 2 Benutzer aktualisiert, 0 mit Fehlern."}}));
}

TEST_F(ScriptEngine, AUserThatFailsIsSkippedWholeAndReportedWithItsListLine)
{
    const std::string list =
        "Name;Vorname;Titel;Abteilung;Telefon;Mobil;Fax;Bemerkung;DN\r\n"
        "Schulz;Petra;;IT;+49 30 1;;;;CN=Petra Schulz,OU=IT,DC=firma,DC=de\r\n"
        "M\xfcller;J\xf6rg;Eink\xe4ufer;Einkauf;;;;;CN=J\xf6rg M\xfcller,OU=Einkauf,DC=firma,DC=de\r\n"
        "Neumann;Kai;Leiter;;;;;;CN=Kai Neumann,OU=Vertrieb/Nord,DC=firma,DC=de\r\n"
        "Otto;Eva;;;;;;;CN=Eva Otto,DC=firma,DC=de\r\n"
        "Berg;Tim;;;;;;;CN=Tim Berg,DC=firma,DC=de\r\n"
        "Lang;Ute;;;;;;;CN=Ute Lang,DC=firma,DC=de\r\n";
    const std::string joerg = "LDAP://CN=J\xf6rg M\xfcller,OU=Einkauf,DC=firma,DC=de";
    const std::string kai = "LDAP://CN=Kai Neumann,OU=Vertrieb\\/Nord,DC=firma,DC=de";
    const std::vector<Failure> failures{
        // The bind right after a user that was updated.
        {joerg, "GetObject|" + joerg, kNoSuchObject, kNoSuchObjectText},
        // A change the directory refuses, without a description.
        {kai, "Put|title|Leiter", "&H8000500D", "\"\""},
        // The commit; a description from the system ends in a line break.
        {"LDAP://CN=Tim Berg,DC=firma,DC=de", "SetInfo", "&H80072035",
         "\"Der Server ist nicht bereit, die Anforderung zu verarbeiten.\" & vbCrLf"},
    };

    const ScriptRun run = Run(list, ScriptStyle::kContinueOnError, failures);

    EXPECT_EQ(run.exitCode, 1u);
    EXPECT_EQ(run.record,
              Joined({{"GetObject|LDAP://CN=Petra Schulz,OU=IT,DC=firma,DC=de", "Put|givenName|Petra", "Put|sn|Schulz",
                       "PutEx|1|title|0", "Put|Department|IT", "Put|telephoneNumber|+49 30 1", "PutEx|1|mobile|0",
                       "PutEx|1|facsimileTelephoneNumber|0", "SetInfo"},
                      {"GetObject|LDAP://CN=Jörg Müller,OU=Einkauf,DC=firma,DC=de"},
                      {"GetObject|LDAP://CN=Kai Neumann,OU=Vertrieb\\/Nord,DC=firma,DC=de", "Put|givenName|Kai",
                       "Put|sn|Neumann", "Put|title|Leiter"},
                      NameOnlyCalls("LDAP://CN=Eva Otto,DC=firma,DC=de", "Eva", "Otto"),
                      NameOnlyCalls("LDAP://CN=Tim Berg,DC=firma,DC=de", "Tim", "Berg"),
                      NameOnlyCalls("LDAP://CN=Ute Lang,DC=firma,DC=de", "Ute", "Lang")}));
    EXPECT_EQ(run.output,
              (std::vector<std::string>{
                  "Petra Schulz",
                  "Jörg Müller",
                  "Fehler in Zeile 3 (CN=Jörg Müller,OU=Einkauf,DC=firma,DC=de): Es ist kein solches Objekt auf dem "
                  "Server vorhanden. (0x80072030)",
                  "Kai Neumann",
                  "Fehler in Zeile 4 (CN=Kai Neumann,OU=Vertrieb/Nord,DC=firma,DC=de): Unbekannter Fehler. "
                  "(0x8000500D)",
                  "Eva Otto",
                  "Tim Berg",
                  "Fehler in Zeile 6 (CN=Tim Berg,DC=firma,DC=de): Der Server ist nicht bereit, die Anforderung zu "
                  "verarbeiten. (0x80072035)",
                  "Ute Lang",
                  "Fertig: 3 Benutzer aktualisiert, 3 mit Fehlern.",
              }));
}

TEST_F(ScriptEngine, TheFirstUsersFailedBindReachesNoObject)
{
    const std::string path = "LDAP://CN=Petra Schulz,DC=firma,DC=de";
    const ScriptRun run =
        Run("Name;Vorname;Titel;Abteilung;Telefon;Mobil;Fax;Bemerkung;DN\r\n"
            "Schulz;Petra;;;;;;;CN=Petra Schulz,DC=firma,DC=de\r\n",
            ScriptStyle::kContinueOnError, {{path, "GetObject|" + path, kNoSuchObject, kNoSuchObjectText}});
    EXPECT_EQ(run.exitCode, 1u);
    EXPECT_EQ(run.record, std::vector<std::string>{"GetObject|" + path});
    EXPECT_EQ(run.output.back(), "Fertig: 0 Benutzer aktualisiert, 1 mit Fehlern.");
}

TEST_F(ScriptEngine, TheFailureLineNamesTheUserAsTheBindDoesWithChrW)
{
    // A UTF-8 list; "ł" and "ę" are not in the ANSI code page, so the script
    // writes them with ChrW, here the stand-in's markers.
    const std::string path = "LDAP://CN=Lech Wa<U+142><U+119>sa,OU=Danzig\\/Nord,DC=firma,DC=de";
    const ScriptRun run = Run(
        "\xef\xbb\xbfName;Vorname;Titel;Abteilung;Telefon;Mobil;Fax;Bemerkung;DN\r\n"
        "Wałęsa;Lech;;;;;;;CN=Lech Wałęsa,OU=Danzig/Nord,DC=firma,DC=de\r\n"
        "Nowak;Anna;;;;;;;CN=Anna Nowak,DC=firma,DC=de\r\n",
        ScriptStyle::kContinueOnError, {{path, "GetObject|" + path, kNoSuchObject, kNoSuchObjectText}},
        kChrWStandIn);
    EXPECT_EQ(run.exitCode, 1u);
    EXPECT_EQ(run.record,
              Joined({{"GetObject|" + path}, NameOnlyCalls("LDAP://CN=Anna Nowak,DC=firma,DC=de", "Anna", "Nowak")}));
    EXPECT_EQ(run.output, (std::vector<std::string>{
                              "Lech Wa<U+142><U+119>sa",
                              "Fehler in Zeile 2 (CN=Lech Wa<U+142><U+119>sa,OU=Danzig/Nord,DC=firma,DC=de): Es ist "
                              "kein solches Objekt auf dem Server vorhanden. (0x80072030)",
                              "Anna Nowak",
                              "Fertig: 1 Benutzer aktualisiert, 1 mit Fehlern.",
                          }));
}

// A recorded line with every "<U+HEX>" marker of the ChrW stand-in turned
// back into its code unit, in UTF-8.
std::string ResolveCodeUnits(const std::string& line)
{
    std::wstring wide = rtl::Utf8ToWide(line);
    for (std::size_t open; (open = wide.find(L"<U+")) != std::wstring::npos;) {
        const std::size_t close = wide.find(L'>', open);
        const auto unit = static_cast<wchar_t>(std::stoul(wide.substr(open + 3, close - open - 3), nullptr, 16));
        wide.replace(open, close - open + 1, 1, unit);
    }
    return rtl::WideToUtf8(wide);
}

TEST_F(ScriptEngine, CharactersOutsideTheCodePageReachTheDirectoryExactly)
{
    // A UTF-8 list with Polish, Turkish, Czech and Chinese names and an emoji;
    // ó and ü are in the code page, the others are not.
    const ScriptRun run =
        Run("Name;Vorname;Titel;Abteilung;Telefon;Mobil;Fax;Bemerkung;DN\r\n"
            "Wr\xc3\xb3" "bel;\xc5\x81ukasz;\xf0\x9f\x9a\x80 Raketen;;;;;;CN=\xc5\x81ukasz/\xc5\x9e,DC=de\r\n"
            "Dvo\xc5\x99\xc3\xa1k;\xe7\x8e\x8b;\"\xc3\xbc\"\xc5\x9e\";;;;;;CN=\xe7\x8e\x8b\r\n",
            ScriptStyle::kStopAtFirstError, {}, kChrWStandIn);
    ASSERT_EQ(run.exitCode, 0u);
    const std::vector<std::string>& lines = run.record;
    // The markers show that each character went as ChrW of its code units.
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], "GetObject|LDAP://CN=<U+141>ukasz\\/<U+15E>,DC=de");
    EXPECT_EQ(lines[3], "Put|title|<U+D83D><U+DE80> Raketen");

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
