// The scripts' fixed texts as the build puts them into the program, and the
// rules of a style's user template.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "embedded_scripts.h"
#include "script_template.h"
#include "test_support/files.h"
#include "user_lines.h"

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

}  // namespace
