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

// Cells of one encoding as the data lines' single-quoted strings.
class QuotedValues {
public:
    explicit QuotedValues(rtl::TextEncoding cellEncoding) : ansiCells_(cellEncoding == rtl::TextEncoding::kAnsi) {}

    // Appends `cell` to `line` as a single-quoted string.
    void Append(std::string& line, std::string_view cell)
    {
        const std::string_view value = InUtf8(cell);
        line += '\'';
        for (std::size_t i = 0; i < value.size(); ++i) {
            line += value[i];
            if (value[i] == '\'') {
                line += '\'';
            } else if (value.substr(i).starts_with(kTypographicQuoteLead) && i + 2 < value.size() &&
                       IsTypographicQuoteEnd(value[i + 2])) {
                line.append(value.substr(i + 1, 2));
                line.append(value.substr(i, 3));
                i += 2;
            }
        }
        line += '\'';
    }

private:
    // The script is UTF-8; most cells are ASCII, the same in every encoding.
    std::string_view InUtf8(std::string_view cell)
    {
        if (!ansiCells_ || rtl::unicode::AsciiPrefix(cell) == cell.size()) return cell;
        recoded_ = rtl::AnsiToUtf8(cell);
        return recoded_;
    }

    const bool ansiCells_;
    std::string recoded_;
};

// The script with the data lines that `writeUsers` writes in its place.
template <class WriteUsers>
void WriteScript(rtl::TextWriter& writer, WriteUsers&& writeUsers)
{
    // Made once in a process.
    static const ScriptTemplate script = ReadScriptTemplate(TraitsOf(ScriptStyle::kPowerShell).templateFile, "#");
    writer.Write(kUtf8Mark);
    writer.Write(script.head);
    writeUsers();
    writer.Write(script.tail);
}

}  // namespace

ScriptSummary WritePowerShellScript(const UserTable& table, rtl::TextWriter& writer)
{
    QuotedValues values(table.Encoding());
    std::string line;
    ScriptSummary summary;
    // The script finds a user named on several lines itself.
    WriteScript(writer, [&] {
        summary = *WriteUsers(table, ScriptStyle::kPowerShell, Repeats::kFoundFirst,
                              [&](const RowCells& cells, int listLine, auto /*source*/, auto /*sameUser*/,
                                  auto /*tooLong*/) {
                                  line = ",(" + std::to_string(listLine);
                                  for (const int column : kDataColumns) {
                                      line += ", ";
                                      values.Append(line, cells[static_cast<std::size_t>(column)]);
                                  }
                                  line += ")";
                                  writer.WriteLine(line);
                              });
    });
    return summary;
}

void WritePowerShellWayBack(const PreviousValues& record, rtl::TextWriter& writer)
{
    QuotedValues values(record.encoding);
    std::string line;
    // The script finds a user named again and a value too long itself.
    WriteScript(writer, [&] {
        for (const WayBackUser& user : record.users) {
            line = ",(" + std::to_string(user.line) + ", ";
            values.Append(line, user.dn);
            for (const auto part : {&WayBackValue::target, &WayBackValue::expected}) {
                for (const std::optional<WayBackValue>& value : user.values) {
                    line += ", ";
                    if (value)
                        values.Append(line, (*value).*part);
                    else
                        line += "$null";
                }
            }
            line += ")";
            writer.WriteLine(line);
        }
    });
}

}  // namespace velmora
