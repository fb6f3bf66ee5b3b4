#include "script_check.h"

#include <string>
#include <vector>

#include "require.h"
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

VbsLine Put(std::string_view attribute, std::string_view value)
{
    return {{"objUser.Put ", ", ", ""}, {std::string(attribute), std::string(value)}};
}

// Set from the cell when it has text, cleared otherwise.
VbsLine PutOrClear(std::string_view setName, std::string_view clearName, std::string_view value)
{
    if (!value.empty()) return Put(setName, value);
    return {{"objUser.PutEx ADS_PROPERTY_CLEAR, ", ", 0"}, {std::string(clearName)}};
}

std::vector<VbsLine> ExpectedBlock(const velmora::UserTable& table, int row)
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
        for (const VbsLine& expected : ExpectedBlock(table, row)) {
            const std::optional<VbsLine> actual = LexVbsLine(lines[next++]);
            Require(actual.has_value(), "every string literal is closed");
            Require(actual->outside == expected.outside, "only the template's text outside the literals");
            Require(actual->literals == expected.literals, "the literals hold the row's cells");
        }
    }
}

}  // namespace fuzz
