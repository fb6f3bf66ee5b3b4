#include "vbscript_styles.h"

#include "script_template.h"
#include "velmora/core/user_identity.h"

namespace velmora {

namespace {

VbScript MakeVbScript(std::string_view fileName)
{
    ScriptTemplate script = ReadScriptTemplate(fileName, "'");
    return {std::move(script.head), UserLines::FromTemplate(script.userLines), std::move(script.tail)};
}

}  // namespace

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

void WriteRefusal(ScriptBuilder& script, std::string_view dn, int line, std::string_view reason, bool counts)
{
    script.Text(counts ? "ReportFailure " : "ReportLine ").Text(std::to_string(line)).Text(", ");
    script.BeginString().Value(dn).EndString().Text(", ");
    script.BeginString().Message(reason).EndString().EndLine();
}

}  // namespace velmora
