/*
 * Reads a record of previous values from a table and checks the script made from it to put those
 * values back. The constructor runs Read, which either groups the rows into users_ or sets
 * refusal_ and leaves users_ empty. Check then rebuilds from users_ what the script must hold,
 * line by line for the only-changes script, as data lines for PowerShell. The users hold views,
 * not copies, so the table must outlive the oracle.
 */
#include "way_back_check.h"

#include <algorithm>
#include <map>
#include <utility>

#include "apptools/next_field.h"
#include "powershell_users.h"
#include "require.h"
#include "script_check.h"
#include "script_lines.h"
#include "velmora/core/directory_limits.h"
#include "velmora/core/user_identity.h"

namespace fuzz {

namespace {

constexpr std::array<std::string_view, 4> kHeader = {"DN", "Attribut", "Vorher", "Geschrieben"};
// The order matters: an attribute's index here is its place in User::values, in both arrays of a
// RestoreUser call and in the PowerShell data line.
constexpr std::array<std::string_view, 7> kAttributes = {
    "sn", "givenName", "title", "department", "telephoneNumber", "mobile", "facsimileTelephoneNumber"};

// Changes ASCII letters only, so the result depends on no locale and other bytes stay as they are.
std::string Lower(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

// The attribute's column by its LDAP name in any case, or -1.
int ColumnOf(std::string_view attribute)
{
    for (std::size_t column = 0; column < kAttributes.size(); ++column)
        if (Lower(attribute) == Lower(kAttributes[column])) return static_cast<int>(column);
    return -1;
}

// Whether the row has text in a field after its fourth, cut from its line
// by the field rules.
bool HasFieldAfterTheFourth(const velmora::UserTable& table, int row)
{
    std::string_view rest = table.LineOf(row);
    // The cut comes first in the condition, so that every pass shortens the rest, also for the
    // first four fields. Empty fields beyond the fourth don't count: a;b;c;d;; passes, a;b;c;d;;x
    // doesn't.
    for (int field = 0; !rest.empty(); ++field)
        if (!apptools::NextField(rest, ';').empty() && field >= 4) return true;
    return false;
}

}  // namespace

WayBackOracle::WayBackOracle(const velmora::UserTable& table) : table_(table)
{
    Read();
}

bool WayBackOracle::IsRecord(const velmora::UserTable& table)
{
    for (std::size_t column = 0; column < kHeader.size(); ++column)
        if (table.Cell(static_cast<int>(column), 0) != kHeader[column]) return false;
    return true;
}

void WayBackOracle::Read()
{
    // Drops the users read so far, so a refused record never holds a part of its users.
    const auto refuse = [&](int line, const std::string& why) {
        refusal_ = "Zeile " + std::to_string(line) + ": " + why;
        users_.clear();
    };
    for (int row = 0; row < table_.RowCount(); ++row) {
        const int line = row + 1;
        // Stands before the skip below, so that the header and rows with four blank cells are
        // refused for a further field too.
        if (HasFieldAfterTheFourth(table_, row)) return refuse(line, "mehr als vier Felder");
        const velmora::UserTable::RowCells cells = table_.Row(row);
        if (row == 0 || IsBlank(cells)) continue;
        if (cells[0].empty()) return refuse(line, "kein DN");
        if (cells[1].empty()) return refuse(line, "kein Attribut");
        const int column = ColumnOf(cells[1]);
        if (column < 0) return refuse(line, "unbekanntes Attribut: " + InUtf8(cells[1], table_.Encoding()));
        if (users_.empty() || users_.back().dn != cells[0]) users_.push_back({line, cells[0], {}});
        std::optional<Value>& value = users_.back().values[static_cast<std::size_t>(column)];
        if (value)
            return refuse(line, std::string(kAttributes[static_cast<std::size_t>(column)]) +
                                    " steht f\xc3\xbcr diesen Benutzer schon in Zeile " + std::to_string(value->line));
        value = Value{cells[2], cells[3], line};
    }
}

std::string WayBackOracle::ReasonToReport(const User& user, const std::vector<int>& sameUser, bool& counts) const
{
    counts = sameUser.front() == user.line;
    if (sameUser.size() > 1) {
        std::vector<int> others = sameUser;
        std::erase(others, user.line);
        return velmora::SameUserText(others);
    }
    // The values to put back that are too long, by their lines.
    std::vector<velmora::ValueTooLong> tooLong;
    for (std::size_t column = 0; column < user.values.size(); ++column) {
        if (!user.values[column]) continue;
        // Laid out by attribute, not by the record's four columns. Each value is measured alone
        // because each has its own line to be named with; only the value to put back is measured,
        // not the one the run wrote.
        velmora::UserTable::RowCells cells{};
        cells[column] = user.values[column]->target;
        velmora::FindValuesTooLong(cells, user.values[column]->line, table_.Encoding(), tooLong);
    }
    std::ranges::sort(tooLong, {}, &velmora::ValueTooLong::line);
    std::string reason;
    for (const velmora::ValueTooLong& value : tooLong)
        reason += (reason.empty() ? "" : "; ") + velmora::TooLongText(value);
    return reason;
}

void WayBackOracle::Check(std::string_view script, velmora::ScriptStyle style)
{
    // A caller must look at Refusal() and Users() before it asks for this check.
    Require(refusal_.empty() && !users_.empty(), "only a record taken with users goes back");
    if (style == velmora::ScriptStyle::kPowerShell)
        CheckPowerShell(script);
    else
        CheckOnlyChanges(script);
}

void WayBackOracle::CheckOnlyChanges(std::string_view script)
{
    const std::unique_ptr<StringPieces> pieces = CellPieces(table_.Encoding());
    ScriptLines lines(script, *pieces);
    ExpectedLine(lines.Expected()).Text("Const ADS_PROPERTY_CLEAR = 1");
    lines.Check();
    CheckOnlyChangesHead(lines);
    // The users by the directory's comparison of names.
    std::map<std::string, std::vector<int>> linesOfUsers;
    // Gathered for all users before the first is checked, since a user's reason also names later
    // lines. The identity is the key, so that DNs whose bytes differ can still be one user.
    for (const User& user : users_)
        linesOfUsers[velmora::UserIdentity(user.dn, table_.Encoding())].push_back(user.line);
    for (const User& user : users_) {
        ExpectedLine line(lines.Expected());
        bool counts = true;
        const std::vector<int>& sameUser = linesOfUsers[velmora::UserIdentity(user.dn, table_.Encoding())];
        if (const std::string reason = ReasonToReport(user, sameUser, counts); !reason.empty()) {
            line.Text((counts ? "ReportFailure " : "ReportLine ") + std::to_string(user.line) + ", ")
                .String(user.dn)
                .Text(", ")
                .String(InCellEncoding(reason, table_.Encoding()));
        } else {
            line.Text("RestoreUser " + std::to_string(user.line) + ", ").String(user.dn).Text(", ").BindPath(user.dn);
            // First the seven values to put back, then the seven the run wrote. An empty cell
            // gives an empty string, while Null stands for an attribute without a line: the two
            // must not be mixed up.
            for (const auto part : {&Value::target, &Value::expected}) {
                line.Text(", Array(");
                for (std::size_t column = 0; column < user.values.size(); ++column) {
                    line.Text(column == 0 ? "" : ", ");
                    if (user.values[column])
                        line.String((*user.values[column]).*part);
                    else
                        line.Text("Null");
                }
                line.Text(")");
            }
        }
        lines.Check();
    }
    CheckOnlyChangesTail(lines);
}

void WayBackOracle::CheckPowerShell(std::string_view script)
{
    // No user is left out or reported here: one named twice or with a value too long still needs
    // its data line, in the record's order.
    const std::vector<test_support::PowerShellDataLine> lines = ReadPowerShellUsers(script);
    Require(lines.size() == users_.size(), "a data line for each user, nothing else in the here-string");
    const rtl::TextEncoding encoding = table_.Encoding();
    for (std::size_t i = 0; i < users_.size(); ++i) {
        const User& user = users_[i];
        const test_support::PowerShellDataLine& line = lines[i];
        Require(line.listLine == user.line, "a user's data line has its first line in the record");
        // Must hold before the indexing below: values to put back are at 1 to 7, those the run
        // wrote at 8 to 14. For mobile, index 5, these are 6 and 13.
        Require(line.values.size() == 15, "a way back's data line has the DN and fourteen values");
        Require(line.values[0] == InUtf8(user.dn, encoding), "the DN in UTF-8");
        for (std::size_t column = 0; column < user.values.size(); ++column) {
            const std::optional<Value>& value = user.values[column];
            Require(line.values[1 + column] == (value ? std::optional(InUtf8(value->target, encoding)) : std::nullopt),
                    "the value to put back, or `- for an attribute without a line");
            Require(line.values[8 + column] == (value ? std::optional(InUtf8(value->expected, encoding)) : std::nullopt),
                    "the value the run wrote, or `- for an attribute without a line");
        }
    }
}

}  // namespace fuzz
