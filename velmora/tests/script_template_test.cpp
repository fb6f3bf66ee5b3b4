// The scripts' fixed texts as the build puts them into the program, and the
// rules of a style's user template.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "embedded_scripts.h"
#include "rtl/text_encoding.h"
#include "rtl/text_writer.h"
#include "script_columns.h"
#include "script_template.h"
#include "test_support/files.h"
#include "user_lines.h"
#include "velmora/core/user_row.h"

namespace {

// Byte for byte, the VBScript ones in ANSI.
TEST(EmbeddedScript, IsTheSourceFileAsItIs)
{
    const std::string core = std::string(PROJECT_SOURCE_DIR) + "/velmora/core/";
    for (const std::string file : {"powershell/update_script.ps1", "vbscript/stop_at_first_error.vbs",
                                   "vbscript/continue_on_error.vbs", "vbscript/only_changes.vbs",
                                   "vbscript/failure_report.vbs", "vbscript/exit_by_failures.vbs"}) {
        const std::string name = file.substr(file.find('/') + 1);
        EXPECT_EQ(velmora::EmbeddedScript(name), test_support::ReadBytes(core + file)) << file;
    }
    EXPECT_THROW(velmora::EmbeddedScript("missing.vbs"), std::logic_error);
}

// The users' place cuts a file in head and tail, a file it names takes the
// place of its insertion line, and every line gets the script's line end.
TEST(ScriptTemplate, CutsAFileWhereItsUsersGo)
{
    const velmora::ScriptTemplate script = velmora::ReadScriptTemplate("continue_on_error.vbs", "'");
    EXPECT_TRUE(script.head.starts_with("Const ADS_PROPERTY_CLEAR = 1\r\n' Dieses Skript")) << script.head;
    EXPECT_NE(script.head.find("\r\nSub ReportFailure(listLine, distinguishedName, reason)\r\n"), std::string::npos);
    EXPECT_TRUE(script.head.ends_with("\r\nOn Error Resume Next\r\n\r\n")) << script.head;
    EXPECT_EQ(script.head.find("@@"), std::string::npos);
    EXPECT_EQ(script.userLines.front(), "Set objUser = Nothing");
    EXPECT_EQ(script.userLines.back(), "");
    EXPECT_TRUE(script.tail.ends_with("If failedUsers = 0 Then WScript.Quit 0\r\nWScript.Quit 1\r\n")) << script.tail;
    // The PowerShell script's users are data lines of its writer's own.
    EXPECT_TRUE(velmora::ReadScriptTemplate("update_script.ps1", "#").userLines.empty());
    EXPECT_THROW(velmora::ReadScriptTemplate("failure_report.vbs", "'"), std::logic_error);
}

// A template says what it means or is refused when it is made, not written
// wrong for the first user.
TEST(UserLines, RefuseATemplateTheyCannotRead)
{
    const std::vector<std::string_view> refused[] = {
        {"x = \"{Nachname}\""},                           // no such column
        {"x = {Name}"},                                   // a cell outside a string
        {"x = \"{Name\""},                                // an open brace
        {"x = \"\"\"{Name}\""},                           // a quote beside a placeholder
        {"x = \"{Name}"},                                 // an open string
        {"x = \"{Titel}\" ' @@NUR WENN {Titel} VOLL@@"},  // neither LEER nor NICHT LEER
    };
    for (const std::vector<std::string_view>& lines : refused)
        EXPECT_THROW(velmora::UserLines::FromTemplate(lines), std::logic_error) << lines.front();
    const std::vector<std::string_view> accepted = {"EndUser {Zeile}, \"LDAP://{DN im ADsPath}\", \"\"\"\"",
                                                    "x = \"{Titel}\" ' @@NUR WENN {Titel} NICHT LEER@@"};
    EXPECT_NO_THROW(velmora::UserLines::FromTemplate(accepted));
}

// A user whose cells go into the literals as they are is copied into the
// writer's buffer; any other takes the same steps through the script
// builder, which opens and closes each literal itself. Both give the bytes
// the builder writes: a character beyond the code page at either end of a
// literal or alone in it (no empty "" beside its ChrW), quotes doubled, an
// empty cell, a slash escaped in the bind path, a list line of odd length,
// and a line chosen by a cell. A quote in the remark, which no line holds,
// sends a user of the first kind through the builder too.
TEST(UserLines, WriteAUserTheSameWhetherCopiedOrThroughTheBuilder)
{
    const std::vector<std::string_view> lines = {
        "x {Zeile}, \"{Name}\", \"<{Vorname}>\", \"LDAP://{DN im ADsPath}\"",
        "t \"title\", \"{Titel}\" ' @@NUR WENN {Titel} NICHT LEER@@",
        "t \"\"\"\" ' @@NUR WENN {Titel} LEER@@",
    };
    const velmora::UserLines user = velmora::UserLines::FromTemplate(lines);
    const auto write = [&](const velmora::RowCells& cells) {
        std::string written;
        rtl::TextWriter writer(written);
        velmora::ScriptBuilder script(writer, rtl::TextEncoding::kUtf8);
        user.Write(script, cells, {}, 1234567);
        writer.Close();
        return written;
    };
    struct Case {
        std::string_view surname, givenName, title, dn;
        std::string_view lines;
    };
    const Case cases[] = {
        {"Wei\xc3\x9f", "Anna", "", "CN=a/b,DC=de",
         "x 1234567, \"Wei\xdf\", \"<Anna>\", \"LDAP://CN=a\\/b,DC=de\"\r\nt \"\"\"\"\r\n"},
        {"\xc5\x81", "\xc5\x81x\xc5\x81", "\xc5\x81.", "CN=\xe7\x8e\x8b/x",
         "x 1234567, ChrW(321), \"<\" & ChrW(321) & \"x\" & ChrW(321) & \">\", "
         "\"LDAP://CN=\" & ChrW(29579) & \"\\/x\"\r\nt \"title\", ChrW(321) & \".\"\r\n"},
        {"", "a\"b", "\"x", "CN=\"q\"/",
         "x 1234567, \"\", \"<a\"\"b>\", \"LDAP://CN=\"\"q\"\"\\/\"\r\nt \"title\", \"\"\"x\"\r\n"},
    };
    for (const Case& c : cases) {
        velmora::RowCells cells{};
        cells[velmora::kSurname] = c.surname;
        cells[velmora::kGivenName] = c.givenName;
        cells[velmora::kTitle] = c.title;
        cells[velmora::kDistinguishedName] = c.dn;
        EXPECT_EQ(write(cells), c.lines);
        cells[7] = "\"";  // the remark
        EXPECT_EQ(write(cells), c.lines) << "through the builder";
    }
}

}  // namespace
