#include "powershell_script.h"

#include <array>
#include <string>

#include "rtl/ansi_code_page.h"
#include "rtl/unicode.h"
#include "script_template.h"
#include "script_users.h"

namespace velmora {

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// The single quotes of PowerShell's tokenizer beyond ASCII, in UTF-8:
// U+2018 to U+201B share their first two bytes.
constexpr std::string_view kTypographicQuoteLead = "\xE2\x80";
constexpr bool IsTypographicQuoteEnd(char byte)
{
    return byte >= '\x98' && byte <= '\x9B';
}

// The columns a data line holds after the list line, in its order.
constexpr std::array<int, 8> kDataColumns = {kDistinguishedName, kSurname, kGivenName, kTitle,
                                             kDepartment,        kTelephone, kMobile,  kFax};

void AppendSingleQuoted(std::string& out, std::string_view value)
{
    out += '\'';
    for (std::size_t i = 0; i < value.size(); ++i) {
        out += value[i];
        if (value[i] == '\'') {
            out += '\'';
        } else if (value.substr(i).starts_with(kTypographicQuoteLead) && i + 2 < value.size() &&
                   IsTypographicQuoteEnd(value[i + 2])) {
            out.append(value.substr(i + 1, 2));
            out.append(value.substr(i, 3));
            i += 2;
        }
    }
    out += '\'';
}

}  // namespace

ScriptSummary WritePowerShellScript(const UserTable& table, rtl::TextWriter& writer)
{
    // Made once in a process.
    static const ScriptTemplate script = ReadScriptTemplate("update_script.ps1", "#");
    writer.Write(kUtf8Mark);
    writer.Write(script.head);
    const bool ansiCells = table.Encoding() == rtl::TextEncoding::kAnsi;
    std::string line;
    std::string recoded;
    // The script is UTF-8; most cells are ASCII, the same in every encoding.
    const auto inUtf8 = [&](std::string_view cell) -> std::string_view {
        if (!ansiCells || rtl::unicode::AsciiPrefix(cell) == cell.size()) return cell;
        recoded = rtl::AnsiToUtf8(cell);
        return recoded;
    };
    // The script finds a user named on several lines itself.
    ScriptSummary summary = *WriteUsers(table, ScriptStyle::kPowerShell, Repeats::kFoundFirst, [&](const RowCells& cells, int listLine,
                                                                             auto /*source*/, auto /*sameUser*/,
                                                                             auto /*tooLong*/) {
        line = ",(" + std::to_string(listLine);
        for (const int column : kDataColumns) {
            line += ", ";
            AppendSingleQuoted(line, inUtf8(cells[static_cast<std::size_t>(column)]));
        }
        line += ")";
        writer.WriteLine(line);
    });
    writer.Write(script.tail);
    return summary;
}

}  // namespace velmora
