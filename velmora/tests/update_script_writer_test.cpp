#include "velmora/core/update_script_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "rtl/text_encoding.h"
#include "rtl/text_reader.h"
#include "rtl/text_writer.h"
#include "test_support/files.h"
#include "velmora/core/imported_user_list.h"

namespace {

constexpr const char* kConstantLine = "Const ADS_PROPERTY_CLEAR = 1\r\n";

std::size_t Count(std::string_view text, std::string_view piece)
{
    std::size_t found = 0;
    for (std::size_t at = 0; (at = text.find(piece, at)) != std::string_view::npos; at += piece.size()) ++found;
    return found;
}

constexpr std::string_view kHeader = "Name;Vorname;Titel;Abteilung;Telefon;Mobil;Fax;Bemerkung;DN\n";

class UpdateScriptWriter : public testing::Test {
protected:
    std::string Write()
    {
        velmora::WriteUpdateScript(Table(), path_);
        return test_support::ReadBytes(path_);
    }

    // The table as the import leaves it after the list `text`, in `encoding`.
    void Take(std::string_view text, rtl::TextEncoding encoding = rtl::TextEncoding::kAnsi)
    {
        list_.Import({text, encoding});
    }
    const velmora::UserTable& Table() const { return list_.Table(); }

    test_support::TempDir dir_;
    std::string path_ = dir_.Path("velmora.vbs");
    velmora::ImportedUserList list_;
};

TEST_F(UpdateScriptWriter, WritesOneBlockPerUserInRowOrder)
{
    Take(std::string(kHeader) +
         "M\xfcller;Hans;Leiter Einkauf;Einkauf;+49 30 100;+49 170 1;+49 30 109;geheim;"
         "CN=Hans M\xfcller,OU=Benutzer,DC=firma,DC=de\n"
         "Schmidt;;;IT;;;;;CN=Anna Schmidt,OU=Benutzer,DC=firma,DC=de\n");
    EXPECT_EQ(Write(), std::string(kConstantLine) +
                           "Set objUser = GetObject(\"LDAP://CN=Hans M\xfcller,OU=Benutzer,DC=firma,DC=de\")\r\n"
                           "wscript.echo \"Hans M\xfcller\"\r\n"
                           "objUser.Put \"givenName\", \"Hans\"\r\n"
                           "objUser.Put \"sn\", \"M\xfcller\"\r\n"
                           "objUser.Put \"title\", \"Leiter Einkauf\"\r\n"
                           "objUser.Put \"Department\", \"Einkauf\"\r\n"
                           "objUser.Put \"telephoneNumber\", \"+49 30 100\"\r\n"
                           "objUser.Put \"mobile\", \"+49 170 1\"\r\n"
                           "objUser.Put \"facsimileTelephoneNumber\", \"+49 30 109\"\r\n"
                           "objUser.SetInfo\r\n"
                           "\r\n"
                           "Set objUser = GetObject(\"LDAP://CN=Anna Schmidt,OU=Benutzer,DC=firma,DC=de\")\r\n"
                           "wscript.echo \" Schmidt\"\r\n"
                           "objUser.PutEx ADS_PROPERTY_CLEAR, \"givenname\", 0\r\n"
                           "objUser.Put \"sn\", \"Schmidt\"\r\n"
                           "objUser.PutEx ADS_PROPERTY_CLEAR, \"title\", 0\r\n"
                           "objUser.Put \"Department\", \"IT\"\r\n"
                           "objUser.PutEx ADS_PROPERTY_CLEAR, \"TelephoneNumber\", 0\r\n"
                           "objUser.PutEx ADS_PROPERTY_CLEAR, \"mobile\", 0\r\n"
                           "objUser.PutEx ADS_PROPERTY_CLEAR, \"facsimileTelephoneNumber\", 0\r\n"
                           "objUser.SetInfo\r\n"
                           "\r\n");
}

TEST_F(UpdateScriptWriter, AnAllEmptyRowStillGivesAFullBlock)
{
    // The fresh table: a header row and one empty row.
    EXPECT_EQ(Write(), std::string(kConstantLine) +
                           "Set objUser = GetObject(\"LDAP://\")\r\n"
                           "wscript.echo \" \"\r\n"
                           "objUser.PutEx ADS_PROPERTY_CLEAR, \"givenname\", 0\r\n"
                           "objUser.Put \"sn\", \"\"\r\n"
                           "objUser.PutEx ADS_PROPERTY_CLEAR, \"title\", 0\r\n"
                           "objUser.PutEx ADS_PROPERTY_CLEAR, \"department\", 0\r\n"
                           "objUser.PutEx ADS_PROPERTY_CLEAR, \"TelephoneNumber\", 0\r\n"
                           "objUser.PutEx ADS_PROPERTY_CLEAR, \"mobile\", 0\r\n"
                           "objUser.PutEx ADS_PROPERTY_CLEAR, \"facsimileTelephoneNumber\", 0\r\n"
                           "objUser.SetInfo\r\n"
                           "\r\n");
}

TEST_F(UpdateScriptWriter, AHeaderOnlyTableGivesTheConstantLineAlone)
{
    Take("Name\n");
    EXPECT_EQ(Write(), kConstantLine);
}

TEST_F(UpdateScriptWriter, DoublesQuotesSoEveryValueStaysOneLiteral)
{
    // Quoted, the given name keeps its own quotes.
    Take("Name\nO\"Neil;\"\"Jo\"\";a\"\"b;;;;;;CN=\"Q\",DC=de\n");
    const std::string script = Write();
    EXPECT_NE(script.find("GetObject(\"LDAP://CN=\"\"Q\"\",DC=de\")\r\n"), std::string::npos);
    EXPECT_NE(script.find("wscript.echo \"\"\"Jo\"\" O\"\"Neil\"\r\n"), std::string::npos);
    EXPECT_NE(script.find("objUser.Put \"givenName\", \"\"\"Jo\"\"\"\r\n"), std::string::npos);
    EXPECT_NE(script.find("objUser.Put \"sn\", \"O\"\"Neil\"\r\n"), std::string::npos);
    EXPECT_NE(script.find("objUser.Put \"title\", \"a\"\"\"\"b\"\r\n"), std::string::npos);
}

TEST_F(UpdateScriptWriter, EscapesEachUnescapedSlashOfTheDistinguishedName)
{
    const std::pair<const char*, const char*> table[] = {
        {"CN=IT/Support,OU=Benutzer,DC=firma,DC=de", "CN=IT\\/Support,OU=Benutzer,DC=firma,DC=de"},
        {"CN=a/b/c", "CN=a\\/b\\/c"},
        {"CN=a\\/b", "CN=a\\/b"},
        {"CN=a\\\\/b", "CN=a\\\\\\/b"},
        {"CN=a\\\\\\/b", "CN=a\\\\\\/b"},
        {"/", "\\/"},
        {"CN=M\xfcller\\, Hans", "CN=M\xfcller\\, Hans"},
    };
    for (const auto& [name, bound] : table) {
        Take(std::string("Name\n;;;;;;;;") + name + "\n");
        const std::string script = Write();
        EXPECT_NE(script.find(std::string("GetObject(\"LDAP://") + bound + "\")\r\n"), std::string::npos) << name;
    }
}

// Cells read from a UTF-8 or UTF-16 list: what the ANSI code page
// (Windows-1252 here and in the test prefix) holds is written as its byte,
// everything else as ChrW of its UTF-16 code units.
TEST_F(UpdateScriptWriter, WritesCharactersTheCodePageLacksAsChrW)
{
    // The titles as the list holds them.
    const std::pair<const char*, const char*> table[] = {
        {"J\xc3\xb6rg", "\"J\xf6rg\""},                                   // held: one byte
        {"\xe2\x82\xac" "5", "\"\x80" "5\""},                               // the euro sign is byte 0x80
        {"\xc5\x81ukasz", "ChrW(321) & \"ukasz\""},                       // not "L"
        {"Dvo\xc5\x99\xc3\xa1k", "\"Dvo\" & ChrW(345) & \"\xe1k\""},
        {"\xe7\x8e\x8b", "ChrW(29579)"},                                   // nothing but a ChrW
        {"\xc5\x9e\xc4\xb1", "ChrW(350) & ChrW(305)"},                     // two in a row
        {"\xf0\x9f\x9a\x80 Team", "ChrW(55357) & ChrW(56960) & \" Team\""}, // a surrogate pair
        {"\"\"\xc5\x81\"\"", "\"\"\"\" & ChrW(321) & \"\"\"\""},           // quotes beside a ChrW
    };
    for (const auto& [value, expression] : table) {
        Take(std::string("Name\n;;") + value + "\n", rtl::TextEncoding::kUtf8);
        const std::string script = Write();
        EXPECT_NE(script.find(std::string("objUser.Put \"title\", ") + expression + "\r\n"), std::string::npos)
            << value << "\n" << script;
    }
}

TEST_F(UpdateScriptWriter, ChrWReachesTheBindAndTheEchoLine)
{
    Take("Name\nWr\xc3\xb3" "bel;\xc5\x81ukasz;;;;;;;CN=\xc5\x81ukasz/IT,OU=B\xc3\xbcro\n", rtl::TextEncoding::kUtf8);
    const std::string script = Write();
    EXPECT_NE(script.find("Set objUser = GetObject(\"LDAP://CN=\" & ChrW(321) & \"ukasz\\/IT,OU=B\xfcro\")\r\n"
                          "wscript.echo ChrW(321) & \"ukasz Wr\xf3" "bel\"\r\n"
                          "objUser.Put \"givenName\", ChrW(321) & \"ukasz\"\r\n"
                          "objUser.Put \"sn\", \"Wr\xf3" "bel\"\r\n"),
              std::string::npos)
        << script;
}

TEST_F(UpdateScriptWriter, ASlashRightAfterAChrWIsStillEscaped)
{
    Take("Name\n;;;;;;;;CN=\xe7\x8e\x8b/\xe7\x8e\x8b\\/x\n", rtl::TextEncoding::kUtf8);
    EXPECT_NE(Write().find("GetObject(\"LDAP://CN=\" & ChrW(29579) & \"\\/\" & ChrW(29579) & \"\\/x\")\r\n"),
              std::string::npos);
}

TEST_F(UpdateScriptWriter, NeverWritesColumnSeven)
{
    Take("Name\n;;;;;;;VERTRAULICH\n");
    EXPECT_EQ(Write().find("VERTRAULICH"), std::string::npos);
}

TEST_F(UpdateScriptWriter, ReplacesAnEarlierScriptWithANewFileNotInPlace)
{
    Take("Name\n\n\n");
    const std::string earlier = Write();
    // Written in place, the earlier file's second name would show the new
    // script too (and a failure half-way would have lost the earlier one).
    const std::string otherName = dir_.Path("kopie.vbs");
    std::filesystem::create_hard_link(test_support::FsPath(path_), test_support::FsPath(otherName));
    Take("Name\n");
    EXPECT_EQ(Write(), kConstantLine);
    EXPECT_EQ(test_support::ReadBytes(otherName), earlier);
}

TEST_F(UpdateScriptWriter, TheContinueOnErrorScriptGuardsEachStepAndReportsEachUser)
{
    Take(std::string(kHeader) +
             "Wa\u0142\u0119sa;Lech;\"Leiter \"Nord\"\";;+48 1;;;geheim;CN=Lech Wa\u0142\u0119sa,OU=IT/Support,DC=firma,DC=de\n"
             "M\u00fcller;;;;;;;;CN=M\u00fcller,DC=de\n",
         rtl::TextEncoding::kUtf8);
    velmora::WriteUpdateScript(Table(), path_, velmora::ScriptStyle::kContinueOnError);
    // The head (its Sub and Function) and the tail (the count, the exit code)
    // are judged by running them in the script engine's tests; here the
    // per-user lines, exactly, between the two.
    const std::string script = test_support::ReadBytes(path_);
    constexpr std::string_view kUsersStart = "\r\nOn Error Resume Next\r\n\r\n";
    constexpr std::string_view kTailStart = "WScript.Echo \"Fertig: \"";
    const std::size_t usersStart = script.find(kUsersStart);
    const std::size_t tailStart = script.find(kTailStart);
    ASSERT_TRUE(script.starts_with(kConstantLine)) << script;
    ASSERT_NE(usersStart, std::string::npos) << script;
    ASSERT_NE(tailStart, std::string::npos) << script;
    EXPECT_EQ(script.substr(usersStart + kUsersStart.size(), tailStart - usersStart - kUsersStart.size()),
              "Set objUser = Nothing\r\n"
              "Set objUser = GetObject(\"LDAP://CN=Lech Wa\" & ChrW(322) & ChrW(281) & "
              "\"sa,OU=IT\\/Support,DC=firma,DC=de\")\r\n"
              "wscript.echo \"Lech Wa\" & ChrW(322) & ChrW(281) & \"sa\"\r\n"
              "If Err.Number = 0 Then objUser.Put \"givenName\", \"Lech\"\r\n"
              "If Err.Number = 0 Then objUser.Put \"sn\", \"Wa\" & ChrW(322) & ChrW(281) & \"sa\"\r\n"
              "If Err.Number = 0 Then objUser.Put \"title\", \"Leiter \"\"Nord\"\"\"\r\n"
              "If Err.Number = 0 Then objUser.PutEx ADS_PROPERTY_CLEAR, \"department\", 0\r\n"
              "If Err.Number = 0 Then objUser.Put \"telephoneNumber\", \"+48 1\"\r\n"
              "If Err.Number = 0 Then objUser.PutEx ADS_PROPERTY_CLEAR, \"mobile\", 0\r\n"
              "If Err.Number = 0 Then objUser.PutEx ADS_PROPERTY_CLEAR, \"facsimileTelephoneNumber\", 0\r\n"
              "If Err.Number = 0 Then objUser.SetInfo\r\n"
              "EndUser 2, \"CN=Lech Wa\" & ChrW(322) & ChrW(281) & \"sa,OU=IT/Support,DC=firma,DC=de\"\r\n"
              "\r\n"
              "Set objUser = Nothing\r\n"
              "Set objUser = GetObject(\"LDAP://CN=M\xfcller,DC=de\")\r\n"
              "wscript.echo \" M\xfcller\"\r\n"
              "If Err.Number = 0 Then objUser.PutEx ADS_PROPERTY_CLEAR, \"givenname\", 0\r\n"
              "If Err.Number = 0 Then objUser.Put \"sn\", \"M\xfcller\"\r\n"
              "If Err.Number = 0 Then objUser.PutEx ADS_PROPERTY_CLEAR, \"title\", 0\r\n"
              "If Err.Number = 0 Then objUser.PutEx ADS_PROPERTY_CLEAR, \"department\", 0\r\n"
              "If Err.Number = 0 Then objUser.PutEx ADS_PROPERTY_CLEAR, \"TelephoneNumber\", 0\r\n"
              "If Err.Number = 0 Then objUser.PutEx ADS_PROPERTY_CLEAR, \"mobile\", 0\r\n"
              "If Err.Number = 0 Then objUser.PutEx ADS_PROPERTY_CLEAR, \"facsimileTelephoneNumber\", 0\r\n"
              "If Err.Number = 0 Then objUser.SetInfo\r\n"
              "EndUser 3, \"CN=M\xfcller,DC=de\"\r\n"
              "\r\n");
}

// The script that changes only what differs: its logic is in its head, the
// same for every table (the directory tests run it); each user is one line
// that calls it with the list line, the name as the list holds it, the
// ADsPath and the seven values in the list's order.
TEST_F(UpdateScriptWriter, TheOnlyChangesScriptGivesEachUserOneLineAndLeavesBlankRowsOut)
{
    // Line 3 is blank; the surname on line 5 keeps its blank in quotes.
    Take(std::string(kHeader) +
             "Wa\u0142\u0119sa;Lech;\"Leiter \"Nord\"\";;+48 1;;+48 9;geheim;CN=Lech Wa\u0142\u0119sa,OU=IT/Support,DC=firma,DC=de\n"
             "\n"
             ";Nora\n"
             "\"M\u00fcller \";;;;;;;;CN=a\\/b\n",
         rtl::TextEncoding::kUtf8);
    const velmora::ScriptSummary summary =
        velmora::WriteUpdateScript(Table(), path_, velmora::ScriptStyle::kOnlyChanges);
    const std::string script = test_support::ReadBytes(path_);

    std::string userLines;
    for (std::size_t at = 0; (at = script.find("\r\nChangeUser ", at)) != std::string::npos; ++at)
        userLines += script.substr(at + 2, script.find("\r\n", at + 2) - at);
    EXPECT_EQ(userLines,
              "ChangeUser 2, \"CN=Lech Wa\" & ChrW(322) & ChrW(281) & \"sa,OU=IT/Support,DC=firma,DC=de\", "
              "\"LDAP://CN=Lech Wa\" & ChrW(322) & ChrW(281) & \"sa,OU=IT\\/Support,DC=firma,DC=de\", "
              "Array(\"Wa\" & ChrW(322) & ChrW(281) & \"sa\", \"Lech\", \"Leiter \"\"Nord\"\"\", \"\", \"+48 1\", \"\", "
              "\"+48 9\")\r\n"
              "ChangeUser 4, \"\", \"LDAP://\", Array(\"\", \"Nora\", \"\", \"\", \"\", \"\", \"\")\r\n"
              "ChangeUser 5, \"CN=a\\/b\", \"LDAP://CN=a\\/b\", Array(\"M\xfcller \", \"\", \"\", \"\", \"\", \"\", \"\")\r\n")
        << script;
    EXPECT_TRUE(script.starts_with(kConstantLine));
    EXPECT_EQ(script.find("geheim"), std::string::npos);
    EXPECT_TRUE(script.ends_with("If failedUsers = 0 Then WScript.Quit 0\r\nWScript.Quit 1\r\n"));
    EXPECT_EQ(summary.users, 3);
    EXPECT_EQ(summary.blankLinesLeftOut, std::vector<int>{3});
    EXPECT_EQ(summary.linesWithoutDn, std::vector<int>{4});
}

// A user the list names on several lines, under whatever spelling, is
// reported on each of them instead of being changed, counted once, at its
// first line; the script that changes only what differs reports a value too
// long for the directory without trying it, the other leaves that to the
// directory.
TEST_F(UpdateScriptWriter, TheUnattendedScriptsReportARepeatedUserOnEachOfItsLines)
{
    Take(std::string(kHeader) + "Var;Vera;;;;;;;CN=Vera Var,OU=B\u00fcro\n"
                                "Lang;Lea;" + std::string(129, 't') + ";;;;;;CN=Lea Lang\n"
                                "Var;Vera;;;;;;;cn=vera var, ou=B\u00dcRO\n"
                                "Otto;;;;;;;;CN=Otto\n"
                                "Var;Vera;;;;;;;CN=Vera Var,OU=B\\c3\\bcro\n",
         rtl::TextEncoding::kUtf8);
    const std::string repeatedLines[] = {
        "ReportFailure 2, \"CN=Vera Var,OU=B\xfcro\", \"derselbe Benutzer wie Zeile 4 und 6\"\r\n",
        "ReportLine 4, \"cn=vera var, ou=B\xdcRO\", \"derselbe Benutzer wie Zeile 2 und 6\"\r\n",
        "ReportLine 6, \"CN=Vera Var,OU=B\\c3\\bcro\", \"derselbe Benutzer wie Zeile 2 und 4\"\r\n",
    };
    const std::string tooLong =
        "ReportFailure 3, \"CN=Lea Lang\", \"Titel hat 129 Zeichen, das Verzeichnis nimmt h\xf6" "chstens 128\"\r\n";
    for (const velmora::ScriptStyle style :
         {velmora::ScriptStyle::kContinueOnError, velmora::ScriptStyle::kOnlyChanges}) {
        const bool onlyChanges = style == velmora::ScriptStyle::kOnlyChanges;
        SCOPED_TRACE(onlyChanges ? "nur Aenderungen" : "weiter bei Fehlern");
        const velmora::ScriptSummary summary = velmora::WriteUpdateScript(Table(), path_, style);
        const std::string script = test_support::ReadBytes(path_);
        for (const std::string& line : repeatedLines) EXPECT_EQ(Count(script, "\r\n" + line), 1u) << line << script;
        EXPECT_EQ(Count(script, "\r\n" + tooLong), onlyChanges ? 1u : 0u) << script;
        // Only Lea (unless reported) and Otto are tried.
        const std::size_t tried = onlyChanges ? Count(script, "\r\nChangeUser ") : Count(script, "GetObject(\"");
        EXPECT_EQ(tried, onlyChanges ? 1u : 2u) << script;
        EXPECT_EQ(summary.users, 5);
        EXPECT_EQ(summary.repeatedUsers.size(), 2u);
        EXPECT_EQ(summary.repeatedUsers.at(0).line, 4);
        EXPECT_EQ(summary.repeatedUsers.at(0).firstLine, 2);
        EXPECT_EQ(summary.repeatedUsers.at(1).line, 6);
        EXPECT_EQ(summary.repeatedUsers.at(1).firstLine, 2);
    }
    // The window's script holds every line's block, as it always did.
    const velmora::ScriptSummary summary = velmora::WriteUpdateScript(Table(), path_);
    const std::string script = test_support::ReadBytes(path_);
    EXPECT_EQ(Count(script, "objUser.SetInfo\r\n"), 5u) << script;
    EXPECT_EQ(Count(script, "Report"), 0u) << script;
    EXPECT_EQ(summary.repeatedUsers.size(), 2u);
}

// An unattended script to a file is written as if no user were named twice;
// meeting a repeat, the writer drops what it wrote and writes the script
// again from its start. The file then holds what a writer that looked for
// the repeats first writes, and nothing else is left beside it.
TEST_F(UpdateScriptWriter, AScriptWrittenAgainForARepeatedUserIsTheWholeScript)
{
    Take(std::string(kHeader) + "Erst;Eva;;;;;;;CN=Eva Erst,OU=B\n"
                                "Var;Vera;;;;;;;CN=Vera Var,OU=B\n"
                                "Otto;Olaf;;;;;;;CN=Olaf Otto,OU=B\n"
                                "Var;Vera;;;;;;;cn = VERA VAR , ou = b\n");
    for (const velmora::ScriptStyle style : {velmora::ScriptStyle::kStopAtFirstError,
                                             velmora::ScriptStyle::kContinueOnError, velmora::ScriptStyle::kOnlyChanges}) {
        SCOPED_TRACE(static_cast<int>(style));
        test_support::WriteBytes(path_, "' earlier script\r\n");
        const velmora::ScriptSummary summary = velmora::WriteUpdateScript(Table(), path_, style);
        std::string memory;
        rtl::TextWriter writer(memory);
        velmora::WriteUpdateScript(Table(), writer, style);
        writer.Close();
        EXPECT_EQ(test_support::ReadBytes(path_), memory);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(test_support::FsPath(dir_.Root())),
                                std::filesystem::directory_iterator()),
                  1);
        ASSERT_EQ(summary.repeatedUsers.size(), 1u);
        EXPECT_EQ(summary.repeatedUsers.at(0).line, 5);
        EXPECT_EQ(summary.repeatedUsers.at(0).firstLine, 3);
    }
}

TEST_F(UpdateScriptWriter, TellsApartUsersWhoseNamesDifferOnlyBeyondAscii)
{
    Take("Name\n"
         "I;;;;;;;;CN=\u0418\u0432\u0430\u043d,OU=\u0411\n"  // Иван
         "P;;;;;;;;CN=\u041f\u0451\u0442\u0440,OU=\u0411\n"  // Пётр
         "I;;;;;;;;CN=\u0418\u0412\u0410\u041d,OU=\u0431\n"  // ИВАН, б
         "A;;;;;;;;CN=\u0410\u043d\u043d\u0430,OU=\u0411\n"  // Анна
         "P;;;;;;;;CN=\u041f\u0435\u0442\u0440,OU=\u0411\n",  // Петр
         rtl::TextEncoding::kUtf8);
    const velmora::ScriptSummary summary = velmora::WriteUpdateScript(Table(), path_);
    ASSERT_EQ(summary.repeatedUsers.size(), 1u);
    EXPECT_EQ(summary.repeatedUsers.at(0).line, 4);
    EXPECT_EQ(summary.repeatedUsers.at(0).firstLine, 2);
}

TEST_F(UpdateScriptWriter, OnlyTheWindowsScriptTakesABlankRowForAUser)
{
    // The fresh table: a header row and one empty row.
    EXPECT_TRUE(velmora::HasUsers(Table(), velmora::ScriptStyle::kStopAtFirstError));
    EXPECT_FALSE(velmora::HasUsers(Table(), velmora::ScriptStyle::kContinueOnError));
    EXPECT_FALSE(velmora::HasUsers(Table(), velmora::ScriptStyle::kOnlyChanges));
    Take("Name\n;;;;;;;nur eine Bemerkung\n");
    EXPECT_TRUE(velmora::HasUsers(Table(), velmora::ScriptStyle::kContinueOnError));
    EXPECT_TRUE(velmora::HasUsers(Table(), velmora::ScriptStyle::kOnlyChanges));
}

// The check the window runs after an import is the writer's own, without
// writing: in every style it reports what writing would.
TEST_F(UpdateScriptWriter, CheckingReportsWhatWritingReports)
{
    Take(std::string(kHeader) + "A;a;" + std::string(129, 't') + ";;;;;;CN=A\n;b;;;;;;;CN=B\nC;c;;;;;;;\n\nA;a;;;;;;;cn=a\n");
    for (const velmora::ScriptStyle style : {velmora::ScriptStyle::kStopAtFirstError,
                                             velmora::ScriptStyle::kContinueOnError,
                                             velmora::ScriptStyle::kOnlyChanges, velmora::ScriptStyle::kPowerShell}) {
        const velmora::ScriptSummary checked = velmora::CheckUsers(Table(), style);
        const velmora::ScriptSummary written = velmora::WriteUpdateScript(Table(), path_, style);
        SCOPED_TRACE(static_cast<int>(style));
        EXPECT_EQ(checked.users, written.users);
        EXPECT_EQ(checked.blankLinesLeftOut, written.blankLinesLeftOut);
        EXPECT_EQ(checked.linesWithoutDn, written.linesWithoutDn);
        EXPECT_EQ(checked.linesWithoutName, written.linesWithoutName);
        EXPECT_EQ(checked.RefusedLines(), written.RefusedLines());
        EXPECT_EQ(checked.SameUserLines(), written.SameUserLines());
        EXPECT_EQ(checked.valuesTooLong.size(), written.valuesTooLong.size());
    }
    const velmora::ScriptSummary summary = velmora::CheckUsers(Table(), velmora::ScriptStyle::kStopAtFirstError);
    EXPECT_EQ(summary.RefusedLines(), (std::vector<int>{2, 3, 4, 5}));
    EXPECT_EQ(summary.SameUserLines(), (std::vector<std::vector<int>>{{2, 6}}));
}

// Most users' cells are copied into the writer's buffer as they are; a user
// with a quote in any cell (even the remark, which no script holds) goes
// through the script builder. Both must give the same bytes, in every style
// and encoding: empty and filled cells, slashes in the name, umlauts and
// list lines of several digits.
TEST(UpdateScriptWriterWays, AUserThroughTheScriptBuilderGetsTheSameLinesAsACopiedOne)
{
    const auto script = [](rtl::TextEncoding encoding, std::string_view remark, velmora::ScriptStyle style) {
        const bool utf8 = encoding == rtl::TextEncoding::kUtf8;
        const std::string mueller = utf8 ? "M\xc3\xbcller" : "M\xfcller";
        std::string list(kHeader);
        for (int user = 0; user < 12; ++user) {
            const bool full = user % 2 == 0;
            list += mueller + ";" + (full ? "Hans" : "") + ";" + (full ? "Dr." : "") + ";IT/Support;" +
                    (full ? "+49 30 1" : "") + ";;" + (user % 3 == 0 ? "+49 30 9" : "") + ";" + std::string(remark) +
                    ";CN=" + mueller + " " + std::to_string(user) + ",OU=IT/Support,OU=a\\/b,DC=firma,DC=de\n";
        }
        velmora::ImportedUserList imported;
        imported.Import({list, encoding});
        std::string written;
        rtl::TextWriter writer(written);
        velmora::WriteUpdateScript(imported.Table(), writer, style);
        writer.Close();
        return written;
    };
    for (const rtl::TextEncoding encoding : {rtl::TextEncoding::kAnsi, rtl::TextEncoding::kUtf8})
        for (const velmora::ScriptStyle style : {velmora::ScriptStyle::kStopAtFirstError,
                                                 velmora::ScriptStyle::kContinueOnError,
                                                 velmora::ScriptStyle::kOnlyChanges}) {
            const std::string compiled = script(encoding, "", style);
            EXPECT_NE(compiled.find("M\xfcller 11,OU=IT\\/Support,OU=a\\/b"), std::string::npos) << compiled;
            EXPECT_EQ(script(encoding, "sagt \"ja\"", style), compiled)
                << "encoding " << static_cast<int>(encoding) << ", style " << static_cast<int>(style);
        }
}

}  // namespace
