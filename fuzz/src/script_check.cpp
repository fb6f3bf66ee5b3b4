#include "script_check.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "powershell_users.h"
#include "require.h"
#include "script_lines.h"
#include "velmora/core/directory_limits.h"
#include "velmora/core/user_identity.h"

namespace fuzz {

namespace {

// The block of the row on line `listLine` of the list.
void CheckBlock(ScriptLines& lines, const velmora::UserTable::RowCells& cells, int listLine, bool carriesOn)
{
    const auto expect = [&] { return ExpectedLine(lines.Expected()); };
    // A step that changes the user runs only while none before it failed.
    const auto step = [&] { return expect().Text(carriesOn ? "If Err.Number = 0 Then " : ""); };
    // Set from the cell when it has text, cleared otherwise.
    const auto putOrClear = [&](std::string_view setName, std::string_view clearName, std::string_view value) {
        if (value.empty())
            step().Text("objUser.PutEx ADS_PROPERTY_CLEAR, ").String(clearName).Text(", 0");
        else
            step().Text("objUser.Put ").String(setName).Text(", ").String(value);
        lines.Check();
    };

    if (carriesOn) {
        expect().Text("Set objUser = Nothing");
        lines.Check();
    }
    expect().Text("Set objUser = GetObject(").BindPath(cells[8]).Text(")");
    lines.Check();
    std::string name(cells[1]);
    name.append(" ").append(cells[0]);
    expect().Text("wscript.echo ").String(name);
    lines.Check();
    putOrClear("givenName", "givenname", cells[1]);
    step().Text("objUser.Put ").String("sn").Text(", ").String(cells[0]);
    lines.Check();
    putOrClear("title", "title", cells[2]);
    putOrClear("Department", "department", cells[3]);
    putOrClear("telephoneNumber", "TelephoneNumber", cells[4]);
    putOrClear("mobile", "mobile", cells[5]);
    putOrClear("facsimileTelephoneNumber", "facsimileTelephoneNumber", cells[6]);
    step().Text("objUser.SetInfo");
    lines.Check();
    if (carriesOn) {
        expect().Text("EndUser " + std::to_string(listLine) + ", ").String(cells[8]);
        lines.Check();
    }
    expect();
    lines.Check();
}

// The line of a user in the script that changes only what differs: the
// Sub's call with the list line, the name as the list holds it, the bind
// path and the seven values in the list's order.
void CheckChangesUser(ScriptLines& lines, const velmora::UserTable::RowCells& cells, int listLine)
{
    ExpectedLine line(lines.Expected());
    line.Text("ChangeUser " + std::to_string(listLine) + ", ").String(cells[8]).Text(", ").BindPath(cells[8]);
    line.Text(", Array(");
    for (std::size_t column = 0; column < 7; ++column) line.Text(column == 0 ? "" : ", ").String(cells[column]);
    line.Text(")");
    lines.Check();
}


// The list lines of each user an unattended script holds, by the user's
// identity (the directory's comparison of names is the core's), and each
// row's user among them (null for a row without one).
struct LinesOfUsers {
    explicit LinesOfUsers(const velmora::UserTable& table) : ofRow(static_cast<std::size_t>(table.RowCount()))
    {
        for (int row = 1; row < table.RowCount(); ++row) {
            const velmora::UserTable::RowCells cells = table.Row(row);
            if (IsBlank(cells) || cells[8].empty()) continue;
            std::vector<int>& lines = users[velmora::UserIdentity(cells[8], table.Encoding())];
            lines.push_back(row + 1);
            ofRow[static_cast<std::size_t>(row)] = &lines;
        }
    }
    std::map<std::string, std::vector<int>> users;
    std::vector<const std::vector<int>*> ofRow;
};

// The line that reports a row instead of trying it, if the unattended
// script of `style` writes one: a user on several lines, counted at its
// first, and for the only-changes script a value too long.
bool CheckRefusal(ScriptLines& lines, const velmora::UserTable& table, int row, velmora::ScriptStyle style,
                  const LinesOfUsers& users)
{
    const velmora::UserTable::RowCells cells = table.Row(row);
    const int listLine = row + 1;
    std::string reason;
    bool counts = true;
    if (!cells[8].empty()) {
        const std::vector<int>& sameUser = *users.ofRow[static_cast<std::size_t>(row)];
        if (sameUser.size() > 1) {
            std::vector<int> others;
            for (const int line : sameUser)
                if (line != listLine) others.push_back(line);
            reason = velmora::SameUserText(others);
            counts = sameUser.front() == listLine;
        }
    }
    if (reason.empty() && style == velmora::ScriptStyle::kOnlyChanges) {
        std::vector<velmora::ValueTooLong> tooLong;
        velmora::FindValuesTooLong(cells, listLine, table.Encoding(), tooLong);
        for (const velmora::ValueTooLong& value : tooLong)
            reason += (reason.empty() ? "" : "; ") + velmora::TooLongText(value);
    }
    if (reason.empty()) return false;
    ExpectedLine(lines.Expected())
        .Text((counts ? "ReportFailure " : "ReportLine ") + std::to_string(listLine) + ", ")
        .String(cells[8])
        .Text(", ")
        .String(InCellEncoding(reason, table.Encoding()));
    lines.Check();
    return true;
}

// The PowerShell script's users read as PowerShell reads them: for each row
// that is not blank, its data line with the list line, the DN and the seven
// values in UTF-8. The script finds a user named on several lines itself.
void CheckPowerShellUsers(std::string_view script, const velmora::UserTable& table)
{
    const std::vector<test_support::PowerShellDataLine> lines = ReadPowerShellUsers(script);
    const rtl::TextEncoding encoding = table.Encoding();
    std::size_t next = 0;
    for (int row = 1; row < table.RowCount(); ++row) {
        const velmora::UserTable::RowCells cells = table.Row(row);
        if (IsBlank(cells)) continue;
        Require(next < lines.size(), "a data line for each row that is not blank");
        const test_support::PowerShellDataLine& line = lines[next++];
        Require(line.listLine == row + 1, "a row's data line has its list line");
        Require(line.values.size() == 8, "a list's data line has the DN and seven values");
        Require(line.values[0] == InUtf8(cells[8], encoding), "the DN in UTF-8");
        for (std::size_t column = 0; column < 7; ++column)
            Require(line.values[1 + column] == InUtf8(cells[column], encoding), "the seven values in UTF-8");
    }
    Require(next == lines.size(), "nothing but the rows' data lines in the here-string");
}

}  // namespace

struct ScriptOracle::Checks {
    explicit Checks(const velmora::UserTable& checked)
        : table(checked), users(checked), pieces(CellPieces(checked.Encoding()))
    {
    }
    const velmora::UserTable& table;
    const LinesOfUsers users;
    const std::unique_ptr<StringPieces> pieces;
};

ScriptOracle::ScriptOracle(const velmora::UserTable& table) : checks_(std::make_unique<Checks>(table)) {}

ScriptOracle::~ScriptOracle() = default;

void ScriptOracle::Check(std::string_view script, velmora::ScriptStyle style)
{
    const velmora::UserTable& table = checks_->table;
    const LinesOfUsers& users = checks_->users;
    static std::optional<std::string> carryOnHead;
    static std::optional<std::string> carryOnTail;
    if (style == velmora::ScriptStyle::kPowerShell) return CheckPowerShellUsers(script, table);
    const bool carriesOn = style == velmora::ScriptStyle::kContinueOnError;
    ScriptLines lines(script, *checks_->pieces);
    ExpectedLine(lines.Expected()).Text("Const ADS_PROPERTY_CLEAR = 1");
    lines.Check();
    if (style == velmora::ScriptStyle::kOnlyChanges) {
        CheckOnlyChangesHead(lines);
        for (int row = 1; row < table.RowCount(); ++row)
            if (!IsBlank(table.Row(row)) && !CheckRefusal(lines, table, row, style, users))
                CheckChangesUser(lines, table.Row(row), row + 1);
        CheckOnlyChangesTail(lines);
        return;
    }
    if (carriesOn)
        RequireUnchanging(carryOnHead,
                          lines.TakeThrough("\r\nOn Error Resume Next\r\n\r\n",
                                            "the carry-on script's head ends in On Error Resume Next"),
                          "the carry-on script's head is the same for every table");
    // The header is line 1 of the list, row r is line r + 1. The script that
    // carries on leaves out rows whose nine cells are all empty.
    for (int row = 1; row < table.RowCount(); ++row) {
        const velmora::UserTable::RowCells cells = table.Row(row);
        if (carriesOn && (IsBlank(cells) || CheckRefusal(lines, table, row, style, users))) continue;
        CheckBlock(lines, cells, row + 1, carriesOn);
    }
    if (carriesOn)
        RequireUnchanging(carryOnTail, lines.TakeRest(), "the carry-on script's tail is the same for every table");
    Require(lines.AtEnd(), "the constant line and eleven lines per user");
}

bool IsBlank(const velmora::UserTable::RowCells& cells)
{
    for (const std::string_view cell : cells)
        if (!cell.empty()) return false;
    return true;
}

}  // namespace fuzz
