#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "script_builder.h"
#include "user_lines.h"
#include "velmora/core/directory_limits.h"
#include "velmora/core/script_style.h"

namespace velmora {

// A VBScript style's fixed text and each user's lines, made from its script
// file once in a process (vbscript/*.vbs).
struct VbScript {
    std::string head;
    UserLines user;
    std::string tail;
};

// The script of a VBScript style (ScriptKind::kVbScript).
const VbScript& VbScriptOf(ScriptStyle style);

// Why the script of `style` reports the user of list line `line` instead of
// trying it, if it does: a style that refuses a user the list names on
// several lines (`sameUser`, every line of it, else null), or one with a
// value the directory refuses as too long (`tooLong`), which a dry run can
// then tell as the real run meets it.
std::optional<std::string> RefusalOf(ScriptStyle style, int line, const std::vector<int>* sameUser,
                                     std::span<const ValueTooLong> tooLong);

// The line that reports a user instead of trying it; the failure counts
// once for a user, at its first line.
void WriteRefusal(ScriptBuilder& script, std::string_view dn, int line, std::string_view reason, bool counts);

}  // namespace velmora
