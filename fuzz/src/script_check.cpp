#include "script_check.h"

#include <array>
#include <string>
#include <vector>

#include "require.h"
#include "rtl/ansi_code_page.h"
#include "rtl/unicode.h"
#include "vbscript_line.h"

namespace fuzz {

namespace {

constexpr int kLinesPerUser = 11;

// The distinguished name as the bind path carries it: each slash gets a
// backslash unless an odd run of backslashes already stands before it.
std::string EscapedSlashes(std::string_view name)
{
    std::string escaped;
    for (std::size_t i = 0; i < name.size(); ++i) {
        std::size_t backslashes = 0;
        while (backslashes < i && name[i - 1 - backslashes] == '\\') ++backslashes;
        if (name[i] == '/' && backslashes % 2 == 0) escaped += '\\';
        escaped += name[i];
    }
    return escaped;
}

// A line as the template gives it: the text outside its strings, and the
// strings' values in the table's encoding.
struct ExpectedLine {
    std::vector<std::string> outside;
    std::vector<std::string> strings;
};

ExpectedLine Put(std::string_view attribute, std::string_view value)
{
    return {{"objUser.Put ", ", ", ""}, {std::string(attribute), std::string(value)}};
}

// Set from the cell when it has text, cleared otherwise.
ExpectedLine PutOrClear(std::string_view setName, std::string_view clearName, std::string_view value)
{
    if (!value.empty()) return Put(setName, value);
    return {{"objUser.PutEx ADS_PROPERTY_CLEAR, ", ", 0"}, {std::string(clearName)}};
}

// The character each byte of the ANSI code page stands for, found by asking
// the encoder about every character of the basic plane; each byte must
// stand for one character only.
std::array<char32_t, 256> AnsiCharacters()
{
    std::array<char32_t, 256> characters{};
    std::array<bool, 256> taken{};
    rtl::AnsiEncoder encoder;
    for (char32_t codePoint = 1; codePoint < 0x10000; ++codePoint) {
        const std::string_view bytes = encoder.Encode(codePoint);
        if (bytes.size() != 1) continue;
        const auto byte = static_cast<unsigned char>(bytes[0]);
        Require(!taken[byte], "each byte of the code page stands for one character");
        taken[byte] = true;
        characters[byte] = codePoint;
    }
    return characters;
}

// The value of a string expression of a script written from UTF-8 cells,
// in UTF-8; checks that ChrW stands only for characters the code page lacks
// and that the expression has no needless pieces.
std::string Utf8Value(const VbsString& string)
{
    static const std::array<char32_t, 256> kAnsiCharacters = AnsiCharacters();
    static rtl::AnsiEncoder encoder;
    std::string value;
    for (std::size_t i = 0; i < string.size(); ++i) {
        const VbsPiece& piece = string[i];
        if (!piece.isCode) {
            Require(!piece.literal.empty() || string.size() == 1, "an empty literal only for an empty string");
            Require(i == 0 || string[i - 1].isCode, "literals beside each other are one literal");
            for (const char byte : piece.literal) {
                const char32_t character = kAnsiCharacters[static_cast<unsigned char>(byte)];
                Require(character != 0, "a literal holds only bytes of the code page");
                rtl::unicode::AppendUtf8(value, character);
            }
            continue;
        }
        char32_t character = piece.code;
        if (rtl::unicode::IsHighSurrogate(character)) {
            Require(i + 1 < string.size() && string[i + 1].isCode && rtl::unicode::IsLowSurrogate(string[i + 1].code),
                    "a high surrogate is followed by its low one");
            character = 0x10000 + ((character - 0xD800) << 10) + (string[++i].code - 0xDC00);
        }
        Require(!rtl::unicode::IsLowSurrogate(character), "no low surrogate on its own");
        Require(encoder.Encode(character).empty(), "ChrW only for a character the code page lacks");
        rtl::unicode::AppendUtf8(value, character);
    }
    return value;
}

// The value of a string expression of a script written from ANSI cells: a
// single literal.
std::string AnsiValue(const VbsString& string)
{
    Require(string.size() == 1 && !string[0].isCode, "ANSI cells are one literal");
    return string[0].literal;
}

std::vector<ExpectedLine> ExpectedBlock(const velmora::UserTable& table, int row)
{
    const auto cell = [&](int column) { return table.Cell(column, row); };
    return {
        {{"Set objUser = GetObject(", ")"}, {"LDAP://" + EscapedSlashes(cell(8))}},
        {{"wscript.echo ", ""}, {std::string(cell(1)) + " " + std::string(cell(0))}},
        PutOrClear("givenName", "givenname", cell(1)),
        Put("sn", cell(0)),
        PutOrClear("title", "title", cell(2)),
        PutOrClear("Department", "department", cell(3)),
        PutOrClear("telephoneNumber", "TelephoneNumber", cell(4)),
        PutOrClear("mobile", "mobile", cell(5)),
        PutOrClear("facsimileTelephoneNumber", "facsimileTelephoneNumber", cell(6)),
        {{"objUser.SetInfo"}, {}},
        {{""}, {}},
    };
}

// The lines without their CR LF; a bare CR or LF anywhere is a violation.
std::vector<std::string_view> Lines(std::string_view script)
{
    std::vector<std::string_view> lines;
    while (!script.empty()) {
        const std::size_t end = script.find("\r\n");
        Require(end != std::string_view::npos, "every line ends in CR LF");
        const std::string_view line = script.substr(0, end);
        Require(line.find_first_of("\r\n") == std::string_view::npos, "no line break inside a line");
        lines.push_back(line);
        script.remove_prefix(end + 2);
    }
    return lines;
}

}  // namespace

void CheckUpdateScript(std::string_view script, const velmora::UserTable& table)
{
    const std::vector<std::string_view> lines = Lines(script);
    const auto users = static_cast<std::size_t>(table.RowCount() - 1);
    Require(lines.size() == 1 + kLinesPerUser * users, "the constant line and eleven lines per user");
    Require(lines[0] == "Const ADS_PROPERTY_CLEAR = 1", "the constant line comes first");
    std::size_t next = 1;
    for (int row = 1; row < table.RowCount(); ++row) {
        for (const ExpectedLine& expected : ExpectedBlock(table, row)) {
            const std::optional<VbsLine> actual = LexVbsLine(lines[next++]);
            Require(actual.has_value(), "every string literal is closed and every ChrW well-formed");
            Require(actual->outside == expected.outside, "only the template's text outside the strings");
            std::vector<std::string> values;
            for (const VbsString& string : actual->strings)
                values.push_back(table.Encoding() == rtl::TextEncoding::kUtf8 ? Utf8Value(string) : AnsiValue(string));
            Require(values == expected.strings, "the strings hold the row's cells");
        }
    }
}

}  // namespace fuzz
