/*
 * Gives each VBScript style its fixed text and user lines, made from a template, and handles the
 * users a script only reports. RefusalOf finds the reason, if there is one. WriteRefusal then puts
 * it into the script in place of the user's own lines.
 */
#include "vbscript_styles.h"

#include <array>
#include <cstddef>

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
    // Made once in a process, all at the first script.
    static const std::array<std::optional<VbScript>, kScriptStyles.size()> scripts = [] {
        std::array<std::optional<VbScript>, kScriptStyles.size()> made;
        for (const ScriptStyleTraits& traits : kScriptStyles)
            if (traits.kind == ScriptKind::kVbScript)
                made[static_cast<std::size_t>(traits.style)] = MakeVbScript(traits.templateFile);
        return made;
    }();
    // A style of another kind has an empty slot, for which value() throws
    // std::bad_optional_access.
    return scripts[static_cast<std::size_t>(style)].value();
}

std::optional<std::string> RefusalOf(ScriptStyle style, int line, const std::vector<int>* sameUser,
                                     std::span<const ValueTooLong> tooLong)
{
    const ScriptStyleTraits& traits = TraitsOf(style);
    if (sameUser && traits.refusesRepeatedUsers) {
        std::vector<int> others;
        for (const int other : *sameUser)
            if (other != line) others.push_back(other);
        return SameUserText(others);
    }
    // Reached only when no repeat was reported, so a user with both troubles gets the repeat alone
    // as its reason.
    if (!traits.refusesValuesTooLong || tooLong.empty()) return std::nullopt;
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
