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

// A way back's field for an attribute it leaves alone.
constexpr std::string_view kNoValue = "`-";

// The columns a data line holds after the list line, in its order.
constexpr std::array<int, 8> kDataColumns = {kDistinguishedName, kSurname, kGivenName, kTitle,
                                             kDepartment,        kTelephone, kMobile,  kFax};

// The bytes that may start a character a field holds escaped: the backtick,
// the control characters, and the lead bytes of NEL (C2 85) and of U+2028
// and U+2029 (E2 80 A8, E2 80 A9) in UTF-8.
constexpr std::array<bool, 256> kMayStartEscape = [] {
    std::array<bool, 256> table{};
    for (int byte = 0; byte < 0x20; ++byte) table[static_cast<std::size_t>(byte)] = true;
    table['`'] = table[0xC2] = table[0xE2] = true;
    return table;
}();

// The length of the character at `value[at]` if a field holds it escaped,
// or 0, and its code point.
std::size_t EscapedAt(std::string_view value, std::size_t at, char32_t& character)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(value[i]); };
    if (byte(at) < 0x80) {
        character = byte(at);
        return 1;
    }
    if (byte(at) == 0xC2 && at + 1 < value.size() && byte(at + 1) == 0x85) {
        character = U'\u0085';
        return 2;
    }
    if (byte(at) == 0xE2 && at + 2 < value.size() && byte(at + 1) == 0x80 &&
        (byte(at + 2) == 0xA8 || byte(at + 2) == 0xA9)) {
        character = byte(at + 2) == 0xA8 ? U'\u2028' : U'\u2029';
        return 3;
    }
    return 0;
}

void AppendEscape(std::string& line, char32_t character)
{
    switch (character) {
    case U'`': line += "``"; return;
    case U'\t': line += "`t"; return;
    case U'\n': line += "`n"; return;
    case U'\r': line += "`r"; return;
    default: break;
    }
    constexpr std::string_view kHexDigits = "0123456789ABCDEF";
    std::string digits;
    do {
        digits.insert(digits.begin(), kHexDigits[character % 16]);
        character /= 16;
    } while (character != 0);
    line += "`u{" + digits + "}";
}

// Cells of one encoding as the data lines' fields.
class DataFields {
public:
    explicit DataFields(rtl::TextEncoding cellEncoding) : ansiCells_(cellEncoding == rtl::TextEncoding::kAnsi) {}

    // Appends a tab and `cell` as a field to `line`.
    void Append(std::string& line, std::string_view cell)
    {
        const std::string_view value = InUtf8(cell);
        line += '\t';
        std::size_t plain = 0;  // where the text not yet appended starts
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (!kMayStartEscape[static_cast<unsigned char>(value[i])]) continue;
            char32_t character = 0;
            const std::size_t length = EscapedAt(value, i, character);
            if (length == 0) continue;
            line.append(value.substr(plain, i - plain));
            AppendEscape(line, character);
            i += length - 1;
            plain = i + 1;
        }
        line.append(value.substr(plain));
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
    DataFields fields(table.Encoding());
    std::string line;
    ScriptSummary summary;
    // The script finds a user named on several lines itself.
    WriteScript(writer, [&] {
        summary = *WriteUsers(table, ScriptStyle::kPowerShell, Repeats::kFoundFirst,
                              [&](const RowCells& cells, int listLine, auto /*source*/, auto /*sameUser*/,
                                  auto /*tooLong*/) {
                                  line = std::to_string(listLine);
                                  for (const int column : kDataColumns)
                                      fields.Append(line, cells[static_cast<std::size_t>(column)]);
                                  writer.WriteLine(line);
                              });
    });
    return summary;
}

void WritePowerShellWayBack(const PreviousValues& record, rtl::TextWriter& writer)
{
    DataFields fields(record.encoding);
    std::string line;
    // The script finds a user named again and a value too long itself.
    WriteScript(writer, [&] {
        for (const WayBackUser& user : record.users) {
            line = std::to_string(user.line);
            fields.Append(line, user.dn);
            for (const auto part : {&WayBackValue::target, &WayBackValue::expected}) {
                for (const std::optional<WayBackValue>& value : user.values) {
                    if (value)
                        fields.Append(line, (*value).*part);
                    else
                        line.append("\t").append(kNoValue);
                }
            }
            writer.WriteLine(line);
        }
    });
}

}  // namespace velmora
