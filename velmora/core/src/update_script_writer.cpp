#include "velmora/core/update_script_writer.h"

#include <algorithm>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "changes_script.h"
#include "failure_report_script.h"
#include "powershell_script.h"
#include "rtl/error.h"
#include "rtl/text_writer.h"
#include "script_builder.h"
#include "script_columns.h"
#include "script_users.h"
#include "user_lines.h"
#include "velmora/core/user_identity.h"

namespace velmora {

namespace {

// An attribute that is set from its column when the cell has text and
// cleared otherwise. Some are spelt differently in the two lines; LDAP
// attribute names ignore case, and both spellings are kept as they are.
struct ClearableAttribute {
    Column column;
    std::string_view setName;
    std::string_view clearName;
};

// What the continue-on-error script puts before its first user: the
// counters, and the Sub that ends each user's block (then the failure
// report). The script runs with On Error Resume Next; every step after the
// bind runs only while Err is clear, so after a failure nothing more of that
// user reaches the directory and EndUser finds the failure still in Err. The
// texts are ANSI.
constexpr std::string_view kContinueOnErrorHead[] = {
    "' Dieses Skript hat keinen Probelauf: jeder Parameter wird abgewiesen, bevor",
    "' es etwas liest, damit ein gemeinter Probelauf nie echt \xe4ndert.",
    "If WScript.Arguments.Count > 0 Then",
    "    WScript.Echo \"Dieses Skript kennt keine Parameter und keinen Probelauf: \" & WScript.Arguments(0)",
    "    WScript.Quit 2",
    "End If",
    "",
    "Dim objUser, updatedUsers, failedUsers",
    "updatedUsers = 0",
    "failedUsers = 0",
    "",
    "' Schlie\xdf" "t einen Benutzer ab: aktualisiert, wenn keiner seiner Schritte",
    "' fehlschlug (nach einem Fehler werden sie \xfc" "bersprungen), sonst gemeldet.",
    "Sub EndUser(listLine, distinguishedName)",
    "    If Err.Number = 0 Then",
    "        updatedUsers = updatedUsers + 1",
    "    Else",
    "        ReportFailure listLine, distinguishedName, ErrorText()",
    "        Err.Clear",
    "    End If",
    "End Sub",
    "",
};

constexpr std::string_view kContinueOnErrorUsersStart[] = {
    "On Error Resume Next",
    "",
};

constexpr std::string_view kContinueOnErrorTail[] = {
    "WScript.Echo \"Fertig: \" & updatedUsers & \" Benutzer aktualisiert, \" & failedUsers & \" mit Fehlern.\"",
};

void WriteLines(ScriptBuilder& script, std::span<const std::string_view> lines)
{
    for (const std::string_view line : lines) script.Text(line).EndLine();
}

// The block of each user: bind, echo the name, set or clear the attributes,
// commit; the carry-on style checks Err before each change and ends the
// block with EndUser.
UserLines UserBlock(ScriptStyle style)
{
    const bool continues = style == ScriptStyle::kContinueOnError;
    // Begins a line that changes the directory.
    const std::string_view step = continues ? "If Err.Number = 0 Then " : "";
    UserLines block;

    // A failing GetObject leaves the variable as it was; emptied first, it
    // never hands the previous user's object to this user's steps.
    if (continues) block.Line().Text("Set objUser = Nothing");
    block.Line().Text("Set objUser = GetObject(").BeginString().Chars("LDAP://").AdsPathName(kDistinguishedName)
        .EndString().Text(")");
    block.Line().Text("wscript.echo ").BeginString().Cell(kGivenName).Chars(" ").Cell(kSurname).EndString();

    const auto putOrClear = [&](const ClearableAttribute& attribute) {
        block.LineIfEmpty(attribute.column).Text(step).Text("objUser.PutEx ADS_PROPERTY_CLEAR, \"")
            .Text(attribute.clearName).Text("\", 0");
        block.LineIfFilled(attribute.column).Text(step).Text("objUser.Put \"").Text(attribute.setName).Text("\", ")
            .BeginString().Cell(attribute.column).EndString();
    };
    putOrClear({kGivenName, "givenName", "givenname"});
    block.Line().Text(step).Text("objUser.Put \"sn\", ").BeginString().Cell(kSurname).EndString();
    putOrClear({kTitle, "title", "title"});
    putOrClear({kDepartment, "Department", "department"});
    putOrClear({kTelephone, "telephoneNumber", "TelephoneNumber"});
    putOrClear({kMobile, "mobile", "mobile"});
    putOrClear({kFax, "facsimileTelephoneNumber", "facsimileTelephoneNumber"});
    block.Line().Text(step).Text("objUser.SetInfo");
    // The name is given as the list holds it, so it can be found there.
    if (continues)
        block.Line().Text("EndUser ").ListLine().Text(", ").BeginString().Cell(kDistinguishedName).EndString();
    block.Line();
    return block;
}

// Why the script of `style` reports the user of list line `line` instead of
// trying it, if it does: the unattended styles never change a user the list
// names on several lines, and the one that changes only what differs, whose
// dry run tells what the real run will do, no user with a value the
// directory refuses as too long.
std::optional<std::string> RefusalOf(ScriptStyle style, int line, const std::vector<int>* sameUser,
                                     std::span<const ValueTooLong> tooLong)
{
    if (style == ScriptStyle::kStopAtFirstError) return std::nullopt;
    if (sameUser) {
        std::vector<int> others;
        for (const int other : *sameUser)
            if (other != line) others.push_back(other);
        return SameUserText(others);
    }
    if (style != ScriptStyle::kOnlyChanges || tooLong.empty()) return std::nullopt;
    std::string reason;
    for (const ValueTooLong& value : tooLong) reason += (reason.empty() ? "" : "; ") + TooLongText(value);
    return reason;
}

// The line that reports a user instead of trying it; the failure counts
// once for a user, at its first line.
void WriteRefusal(ScriptBuilder& script, const RowCells& cells, int line, std::string_view reason, bool counts)
{
    script.Text(counts ? "ReportFailure " : "ReportLine ").Text(std::to_string(line)).Text(", ");
    script.BeginString().Value(cells[kDistinguishedName]).EndString().Text(", ");
    script.BeginString().Message(reason).EndString().EndLine();
}

// What the style puts before its first user.
void WriteHead(ScriptBuilder& script, ScriptStyle style)
{
    switch (style) {
    case ScriptStyle::kStopAtFirstError:
    case ScriptStyle::kPowerShell:
        return;
    case ScriptStyle::kContinueOnError:
        WriteLines(script, kContinueOnErrorHead);
        WriteLines(script, kFailureReportScript);
        WriteLines(script, kContinueOnErrorUsersStart);
        return;
    case ScriptStyle::kOnlyChanges:
        WriteLines(script, ChangesScriptHead());
        WriteLines(script, kFailureReportScript);
        return;
    }
}

// What the style puts after its last user.
void WriteTail(ScriptBuilder& script, ScriptStyle style)
{
    switch (style) {
    case ScriptStyle::kStopAtFirstError:
    case ScriptStyle::kPowerShell:
        return;
    case ScriptStyle::kContinueOnError:
        WriteLines(script, kContinueOnErrorTail);
        break;
    case ScriptStyle::kOnlyChanges:
        WriteLines(script, ChangesScriptTail());
        break;
    }
    WriteLines(script, kExitByFailuresScript);
}

}  // namespace

std::vector<int> ScriptSummary::RefusedLines() const
{
    std::vector<int> lines = linesWithoutDn;
    lines.insert(lines.end(), linesWithoutName.begin(), linesWithoutName.end());
    for (const ValueTooLong& value : valuesTooLong) lines.push_back(value.line);
    std::ranges::sort(lines);
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    return lines;
}

std::vector<std::vector<int>> ScriptSummary::SameUserLines() const
{
    // Each repeat names its user's first line; the users come in the order
    // of their first repeats, which is not that of their first lines.
    std::map<int, std::vector<int>> byFirstLine;
    for (const RepeatedUser& user : repeatedUsers) {
        std::vector<int>& lines = byFirstLine[user.firstLine];
        if (lines.empty()) lines.push_back(user.firstLine);
        lines.push_back(user.line);
    }
    std::vector<std::vector<int>> linesOfUsers;
    for (auto& [firstLine, lines] : byFirstLine) linesOfUsers.push_back(std::move(lines));
    return linesOfUsers;
}

bool HasUsers(const UserTable& table, ScriptStyle style)
{
    for (int row = 1; row < table.RowCount(); ++row)
        if (!LeftOut(table.Row(row), style)) return true;
    return false;
}

ScriptSummary CheckUsers(const UserTable& table, ScriptStyle style)
{
    return WriteUsers(table, style, [](const RowCells&, int, const std::vector<int>*, std::span<const ValueTooLong>) {});
}

ScriptSummary WriteUpdateScript(const UserTable& table, const std::string& scriptPath, ScriptStyle style)
{
    // An administrator may run the script at any time: it is there whole or
    // the earlier one stays, never a part of it.
    try {
        rtl::TextWriter writer(scriptPath, rtl::ReplaceMode::kAllOrNothing);
        ScriptSummary summary = WriteUpdateScript(table, writer, style);
        writer.Close();
        return summary;
    } catch (const rtl::IoError& error) {
        throw error.OfFile(scriptPath);
    }
}

ScriptSummary WriteUpdateScript(const UserTable& table, rtl::TextWriter& writer, ScriptStyle style)
{
    if (style == ScriptStyle::kPowerShell) return WritePowerShellScript(table, writer);
    ScriptBuilder script(writer, table.Encoding());
    UserLines userLines = style == ScriptStyle::kOnlyChanges ? ChangesScriptUserLine() : UserBlock(style);
    script.Text("Const ADS_PROPERTY_CLEAR = 1").EndLine();
    WriteHead(script, style);
    ScriptSummary summary = WriteUsers(
        table, style,
        [&](const RowCells& cells, int line, const std::vector<int>* sameUser, std::span<const ValueTooLong> tooLong) {
            if (const std::optional<std::string> reason = RefusalOf(style, line, sameUser, tooLong))
                WriteRefusal(script, cells, line, *reason, !sameUser || sameUser->front() == line);
            else
                userLines.Write(script, cells, line);
        });
    WriteTail(script, style);
    return summary;
}

}  // namespace velmora
