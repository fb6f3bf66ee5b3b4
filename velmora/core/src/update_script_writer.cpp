#include "velmora/core/update_script_writer.h"

#include <algorithm>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "powershell_script.h"
#include "rtl/error.h"
#include "rtl/text_writer.h"
#include "script_builder.h"
#include "script_columns.h"
#include "script_template.h"
#include "script_users.h"
#include "user_lines.h"
#include "velmora/core/user_identity.h"

namespace velmora {

namespace {

// A VBScript style's fixed text and each user's lines, made from its script
// file once in a process (vbscript/*.vbs).
struct VbScript {
    std::string head;
    UserLines user;
    std::string tail;
};

VbScript MakeVbScript(std::string_view fileName)
{
    ScriptTemplate script = ReadScriptTemplate(fileName, "'");
    return {std::move(script.head), UserLines::FromTemplate(script.userLines), std::move(script.tail)};
}

const VbScript& VbScriptOf(ScriptStyle style)
{
    switch (style) {
    case ScriptStyle::kContinueOnError: {
        static const VbScript script = MakeVbScript("continue_on_error.vbs");
        return script;
    }
    case ScriptStyle::kOnlyChanges: {
        static const VbScript script = MakeVbScript("only_changes.vbs");
        return script;
    }
    default: {
        static const VbScript script = MakeVbScript("stop_at_first_error.vbs");
        return script;
    }
    }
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

// The script of `style` into `writer`; nothing when `repeats` assumed that
// the list names no user twice and it does (see WriteUsers), what was
// written then to be dropped.
std::optional<ScriptSummary> WriteScript(const UserTable& table, rtl::TextWriter& writer, ScriptStyle style,
                                         Repeats repeats)
{
    if (style == ScriptStyle::kPowerShell) return WritePowerShellScript(table, writer);
    const VbScript& vbScript = VbScriptOf(style);
    ScriptBuilder script(writer, table.Encoding());
    script.Text(vbScript.head);
    std::optional<ScriptSummary> summary = WriteUsers(
        table, style, repeats,
        [&](const RowCells& cells, int line, std::string_view source, const std::vector<int>* sameUser,
            std::span<const ValueTooLong> tooLong) {
            if (const std::optional<std::string> reason = RefusalOf(style, line, sameUser, tooLong))
                WriteRefusal(script, cells, line, *reason, !sameUser || sameUser->front() == line);
            else
                vbScript.user.Write(script, cells, source, line);
        });
    if (summary) script.Text(vbScript.tail);
    return summary;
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
    return *WriteUsers(table, style, Repeats::kFoundFirst,
                       [](const RowCells&, int, std::string_view, const std::vector<int>*, std::span<const ValueTooLong>) {});
}

ScriptSummary WriteUpdateScript(const UserTable& table, const std::string& scriptPath, ScriptStyle style)
{
    // An administrator may run the script at any time: it is there whole or
    // the earlier one stays, never a part of it. So a writer dropped before it
    // is closed leaves no trace, and a style that refuses a user named on
    // several lines can assume that a list names none, as most do, and write
    // as it reads: only when one does is its script written again.
    try {
        std::optional<ScriptSummary> summary;
        for (const Repeats repeats : {Repeats::kAssumedNone, Repeats::kFoundFirst}) {
            rtl::TextWriter writer(scriptPath, rtl::ReplaceMode::kAllOrNothing);
            summary = WriteScript(table, writer, style, writer.Replaces() ? repeats : Repeats::kFoundFirst);
            if (!summary) continue;
            writer.Close();
            break;
        }
        return *summary;
    } catch (const rtl::IoError& error) {
        throw error.OfFile(scriptPath);
    }
}

ScriptSummary WriteUpdateScript(const UserTable& table, rtl::TextWriter& writer, ScriptStyle style)
{
    return *WriteScript(table, writer, style, Repeats::kFoundFirst);
}

}  // namespace velmora
