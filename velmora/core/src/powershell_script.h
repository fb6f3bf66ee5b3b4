#pragma once

#include <string_view>

#include "rtl/text_writer.h"
#include "velmora/core/previous_values.h"
#include "velmora/core/script_summary.h"
#include "velmora/core/user_table.h"

namespace velmora {

// The PowerShell script (ScriptStyle::kPowerShell): UTF-8 with a byte-order
// mark, so that Windows PowerShell 5.1 does not read it as ANSI. Its fixed
// text is a script of its own in the sources (powershell/update_script.ps1,
// see ReadScriptTemplate); one line of it, the placeholder, becomes one data
// line per user:
//   ,(LINE, 'DN', 'sn', 'givenName', 'title', 'department', 'telephoneNumber', 'mobile', 'facsimileTelephoneNumber')
// Each value is a single-quoted string with every character that the
// tokenizer takes for a single quote (', and the typographic ‘ ’ ‚ ‛)
// doubled, so that no value can end its string or run as code.
ScriptSummary WritePowerShellScript(const UserTable& table, rtl::TextWriter& writer);

// The same script going back (see previous_values.h), a data line for each
// user of the record: the values to put back, then those the directory must
// still hold, each $null for an attribute the run did not change:
//   ,(LINE, 'DN', T_sn, ..., T_facsimileTelephoneNumber, E_sn, ..., E_facsimileTelephoneNumber)
void WritePowerShellWayBack(const PreviousValues& record, rtl::TextWriter& writer);

}  // namespace velmora
