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
// see ReadScriptTemplate); one line of it, the placeholder inside a
// single-quoted here-string, becomes one data line per user, its fields
// separated by tabs:
//   LINE  DN  sn  givenName  title  department  telephoneNumber  mobile  facsimileTelephoneNumber
// The script reads the here-string as data, so that PowerShell does not
// parse a statement per user. In a field a backtick starts an escape: ``
// a backtick, `t a tab, `n a line feed, `r a carriage return, `u{HEX} any
// other control character and the Unicode line breaks NEL, U+2028 and
// U+2029. No field holds a line break of any kind, so every line of the
// block starts with its list line's digits and no value can end the block
// or run as code.
ScriptSummary WritePowerShellScript(const UserTable& table, rtl::TextWriter& writer);

// The same script going back (see previous_values.h), a data line for each
// user of the record: the values to put back, then those the directory must
// still hold, each `- for an attribute the run did not change:
//   LINE  DN  T_sn ... T_facsimileTelephoneNumber  E_sn ... E_facsimileTelephoneNumber
void WritePowerShellWayBack(const PreviousValues& record, rtl::TextWriter& writer);

}  // namespace velmora
