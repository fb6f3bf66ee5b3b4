#include "velmora/core/update_script_writer.h"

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
#include "script_users.h"
#include "vbscript_styles.h"

namespace velmora {

namespace {

// The script of `style` into `writer`; nothing when `repeats` assumed that
// the list names no user twice and it does (see WriteUsers), what was
// written then to be dropped.
std::optional<ScriptSummary> WriteScript(const UserTable& table, rtl::TextWriter& writer, ScriptStyle style,
                                         Repeats repeats)
{
    if (TraitsOf(style).kind == ScriptKind::kPowerShell) return WritePowerShellScript(table, writer);
    const VbScript& vbScript = VbScriptOf(style);
    ScriptBuilder script(writer, table.Encoding());
    script.Text(vbScript.head);
    std::optional<ScriptSummary> summary = WriteUsers(
        table, style, repeats,
        [&](const RowCells& cells, int line, std::string_view source, const std::vector<int>* sameUser,
            std::span<const ValueTooLong> tooLong) {
            if (const std::optional<std::string> reason = RefusalOf(style, line, sameUser, tooLong))
                WriteRefusal(script, cells[kDistinguishedName], line, *reason, !sameUser || sameUser->front() == line);
            else
                vbScript.user.Write(script, cells, source, line);
        });
    if (summary) script.Text(vbScript.tail);
    return summary;
}

}  // namespace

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
