#include "script_check.h"

#include <array>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "require.h"
#include "rtl/ansi_code_page.h"
#include "rtl/unicode.h"
#include "vbscript_line.h"
#include "velmora/core/directory_limits.h"
#include "velmora/core/user_identity.h"

namespace fuzz {

namespace {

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

// The value of a string expression written from ANSI cells: one literal.
class AnsiPieces : public StringPieces {
public:
    void Begin(std::string& decoded) override
    {
        decoded_ = &decoded;
        pieces_ = 0;
    }
    void Literal(std::string_view bytes) override
    {
        Require(++pieces_ == 1, "ANSI cells are one literal");
        *decoded_ += bytes;
    }
    void Code(unsigned) override { Require(false, "no ChrW for ANSI cells"); }
    void End() override {}

private:
    std::string* decoded_ = nullptr;
    int pieces_ = 0;
};

// The value of a string expression written from UTF-8 cells, in UTF-8;
// checks that ChrW stands only for characters the code page lacks and that
// the expression has no needless pieces.
class Utf8Pieces : public StringPieces {
public:
    void Begin(std::string& decoded) override
    {
        decoded_ = &decoded;
        pieces_ = 0;
        lastWasLiteral_ = false;
        emptyLiteral_ = false;  // an empty string before this one on the line says nothing of it
        highSurrogate_ = 0;
    }
    void Literal(std::string_view bytes) override
    {
        Require(highSurrogate_ == 0, "a high surrogate is followed by its low one");
        Require(!lastWasLiteral_, "literals beside each other are one literal");
        Require(!bytes.empty() || pieces_ == 0, "an empty literal only for an empty string");
        for (const char byte : bytes) {
            const char32_t character = kAnsiCharacters[static_cast<unsigned char>(byte)];
            Require(character != 0, "a literal holds only bytes of the code page");
            rtl::unicode::AppendUtf8(*decoded_, character);
        }
        emptyLiteral_ = bytes.empty();
        lastWasLiteral_ = true;
        ++pieces_;
    }
    void Code(unsigned unit) override
    {
        Require(!emptyLiteral_, "an empty literal only for an empty string");
        lastWasLiteral_ = false;
        ++pieces_;
        char32_t character = unit;
        if (highSurrogate_ != 0) {
            Require(rtl::unicode::IsLowSurrogate(character), "a high surrogate is followed by its low one");
            character = 0x10000 + ((highSurrogate_ - 0xD800) << 10) + (character - 0xDC00);
            highSurrogate_ = 0;
        } else if (rtl::unicode::IsHighSurrogate(character)) {
            highSurrogate_ = character;
            return;
        }
        Require(!rtl::unicode::IsLowSurrogate(character), "no low surrogate on its own");
        Require(encoder_.Encode(character).empty(), "ChrW only for a character the code page lacks");
        rtl::unicode::AppendUtf8(*decoded_, character);
    }
    void End() override { Require(highSurrogate_ == 0, "a high surrogate is followed by its low one"); }

private:
    inline static const std::array<char32_t, 256> kAnsiCharacters = AnsiCharacters();
    rtl::AnsiEncoder encoder_;
    std::string* decoded_ = nullptr;
    int pieces_ = 0;
    bool lastWasLiteral_ = false;
    bool emptyLiteral_ = false;
    char32_t highSurrogate_ = 0;
};

// Builds a line as the template gives it, in the form DecodeVbsLine writes.
class ExpectedLine {
public:
    explicit ExpectedLine(std::string& line) : line_(line) { line_.clear(); }

    ExpectedLine& Text(std::string_view text)
    {
        line_ += text;
        return *this;
    }
    ExpectedLine& String(std::string_view value)
    {
        line_ += '\0';
        line_ += value;
        line_ += '\0';
        return *this;
    }
    // The distinguished name as the bind path carries it: each slash gets a
    // backslash unless an odd run of backslashes already stands before it.
    ExpectedLine& BindPath(std::string_view name)
    {
        line_ += '\0';
        line_ += "LDAP://";
        for (std::size_t i = 0; i < name.size(); ++i) {
            std::size_t backslashes = 0;
            while (backslashes < i && name[i - 1 - backslashes] == '\\') ++backslashes;
            if (name[i] == '/' && backslashes % 2 == 0) line_ += '\\';
            line_ += name[i];
        }
        line_ += '\0';
        return *this;
    }

private:
    std::string& line_;
};

// Expects the next line of the script to be `expected`.
class ScriptLines {
public:
    ScriptLines(std::string_view script, StringPieces& pieces) : rest_(script), pieces_(pieces) {}

    std::string& Expected() { return expected_; }
    void Check()
    {
        Require(!rest_.empty(), "the constant line and eleven lines per user");
        const std::size_t end = rest_.find("\r\n");
        Require(end != std::string_view::npos, "every line ends in CR LF");
        const std::string_view line = rest_.substr(0, end);
        Require(line.find('\r') == std::string_view::npos && line.find('\n') == std::string_view::npos,
                "no line break inside a line");
        rest_.remove_prefix(end + 2);
        Require(DecodeVbsLine(line, pieces_, actual_), "every string literal is closed and every ChrW well-formed");
        Require(actual_ == expected_, "the template's text outside the strings, the row's cells inside them");
    }
    bool AtEnd() const { return rest_.empty(); }
    // The text up to and including `marker`, taken off the lines to check.
    std::string_view TakeThrough(std::string_view marker, const char* property)
    {
        const std::size_t at = rest_.find(marker);
        Require(at != std::string_view::npos, property);
        const std::string_view taken = rest_.substr(0, at + marker.size());
        rest_.remove_prefix(taken.size());
        return taken;
    }
    // What is left, all taken.
    std::string_view TakeRest() { return std::exchange(rest_, std::string_view()); }

private:
    std::string_view rest_;
    StringPieces& pieces_;
    std::string expected_;
    std::string actual_;
};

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

// A text of the converter's own (UTF-8) as a string of the script decodes
// for the table's cells: UTF-8, or the code page's bytes for ANSI cells.
std::string InCellEncoding(std::string_view text, rtl::TextEncoding encoding)
{
    if (encoding == rtl::TextEncoding::kUtf8) return std::string(text);
    static rtl::AnsiEncoder encoder;  // its tables are large: made once
    std::string bytes;
    while (!text.empty()) {
        const rtl::unicode::Utf8Char character = rtl::unicode::DecodeUtf8(text);
        bytes += encoder.Encode(character.codePoint);
        text.remove_prefix(character.length);
    }
    return bytes;
}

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

// Requires `text` to be what it was the first time for this `part`.
void RequireUnchanging(std::optional<std::string>& part, std::string_view text, const char* property)
{
    if (!part) part = text;
    Require(*part == text, property);
}

}  // namespace

struct ScriptOracle::Checks {
    explicit Checks(const velmora::UserTable& checked) : table(checked), users(checked) {}
    const velmora::UserTable& table;
    const LinesOfUsers users;
    AnsiPieces ansi;
    Utf8Pieces utf8;
};

ScriptOracle::ScriptOracle(const velmora::UserTable& table) : checks_(std::make_unique<Checks>(table)) {}

ScriptOracle::~ScriptOracle() = default;

void ScriptOracle::Check(std::string_view script, velmora::ScriptStyle style)
{
    const velmora::UserTable& table = checks_->table;
    const LinesOfUsers& users = checks_->users;
    static std::optional<std::string> carryOnHead;
    static std::optional<std::string> carryOnTail;
    static std::optional<std::string> changesHead;
    static std::optional<std::string> changesTail;
    const bool carriesOn = style == velmora::ScriptStyle::kContinueOnError;
    StringPieces& pieces = table.Encoding() == rtl::TextEncoding::kUtf8 ? static_cast<StringPieces&>(checks_->utf8)
                                                                         : checks_->ansi;
    ScriptLines lines(script, pieces);
    ExpectedLine(lines.Expected()).Text("Const ADS_PROPERTY_CLEAR = 1");
    lines.Check();
    if (style == velmora::ScriptStyle::kOnlyChanges) {
        // The head ends with the failure report's ErrorText.
        RequireUnchanging(changesHead,
                          lines.TakeThrough("Hex(Err.Number), 8) & \")\"\r\nEnd Function\r\n\r\n",
                                            "the only-changes script's head ends with ErrorText"),
                          "the only-changes script's head is the same for every table");
        for (int row = 1; row < table.RowCount(); ++row)
            if (!IsBlank(table.Row(row)) && !CheckRefusal(lines, table, row, style, users))
                CheckChangesUser(lines, table.Row(row), row + 1);
        RequireUnchanging(changesTail, lines.TakeRest(), "the only-changes script's tail is the same for every table");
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
