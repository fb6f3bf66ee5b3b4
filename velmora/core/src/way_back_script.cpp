#include <stdexcept>
#include <string>

#include "powershell_script.h"
#include "rtl/error.h"
#include "script_builder.h"
#include "vbscript_styles.h"
#include "velmora/core/previous_values.h"

namespace velmora {

namespace {

// A string of the script, or Null for an attribute the run did not change.
void WriteValue(ScriptBuilder& script, const std::optional<WayBackValue>& value, std::string_view WayBackValue::*part)
{
    if (value)
        script.BeginString().Value((*value).*part).EndString();
    else
        script.Text("Null");
}

// The way back in the VBScript of `style`, the one that changes only what
// differs: its head and tail, and for each user a call of its Sub with the
// user's line in the record, the name as the record holds it, the bind path,
// the values to put back and those the directory must still hold,
//   RestoreUser LINE, "DN", "LDAP://DN", Array(T1, ..., T7), Array(E1, ..., E7)
// its strings made as the ChangeUser lines' are. A user named again, or
// with a value too long, is reported instead, as in a list.
void WriteVbScriptWayBack(const PreviousValues& record, rtl::TextWriter& writer, ScriptStyle style)
{
    const VbScript& vbScript = VbScriptOf(style);
    ScriptBuilder script(writer, record.encoding);
    script.Text(vbScript.head);
    for (const WayBackUser& user : record.users) {
        const std::vector<int>* sameUser = user.sameUserLines.empty() ? nullptr : &user.sameUserLines;
        if (const std::optional<std::string> reason = RefusalOf(style, user.line, sameUser, user.targetsTooLong)) {
            WriteRefusal(script, user.dn, user.line, *reason, !sameUser || sameUser->front() == user.line);
            continue;
        }
        script.Text("RestoreUser ").Text(std::to_string(user.line)).Text(", ");
        script.BeginString().Value(user.dn).EndString().Text(", ");
        script.BeginString().Chars("LDAP://").DistinguishedName(user.dn).EndString();
        for (const auto part : {&WayBackValue::target, &WayBackValue::expected}) {
            script.Text(", Array(");
            for (std::size_t column = 0; column < user.values.size(); ++column) {
                if (column != 0) script.Text(", ");
                WriteValue(script, user.values[column], part);
            }
            script.Text(")");
        }
        script.EndLine();
    }
    script.Text(vbScript.tail);
}

// What the converter reports of the record's users.
ScriptSummary SummaryOf(const PreviousValues& record)
{
    ScriptSummary summary;
    summary.users = static_cast<int>(record.users.size());
    summary.blankLinesLeftOut = record.blankLinesLeftOut;
    for (const WayBackUser& user : record.users) {
        summary.valuesTooLong.insert(summary.valuesTooLong.end(), user.targetsTooLong.begin(),
                                     user.targetsTooLong.end());
        if (!user.sameUserLines.empty() && user.sameUserLines.front() != user.line)
            summary.repeatedUsers.push_back({user.line, user.sameUserLines.front()});
    }
    return summary;
}

}  // namespace

ScriptSummary WriteWayBackScript(const PreviousValues& record, rtl::TextWriter& writer, ScriptStyle style)
{
    const ScriptStyleTraits& traits = TraitsOf(style);
    if (!traits.keepsPreviousValues) throw std::logic_error("only the scripts that keep the previous values go back");
    if (traits.kind == ScriptKind::kPowerShell)
        WritePowerShellWayBack(record, writer);
    else
        WriteVbScriptWayBack(record, writer, style);
    return SummaryOf(record);
}

ScriptSummary WriteWayBackScript(const PreviousValues& record, const std::string& scriptPath, ScriptStyle style)
{
    // Whole or not at all, as every script.
    try {
        rtl::TextWriter writer(scriptPath, rtl::ReplaceMode::kAllOrNothing);
        const ScriptSummary summary = WriteWayBackScript(record, writer, style);
        writer.Close();
        return summary;
    } catch (const rtl::IoError& error) {
        throw error.OfFile(scriptPath);
    }
}

}  // namespace velmora
