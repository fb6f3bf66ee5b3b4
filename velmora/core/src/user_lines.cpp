#include "user_lines.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>

#include "rtl/text_writer.h"
#include "script_columns.h"

namespace velmora {

namespace {

// The most digits a list line has.
constexpr std::size_t kListLineDigits = 10;

// Copies `bytes` to `out` and gives the end. Most pieces of a user's lines
// are short: those are copied in two fixed moves, which overlap, instead of
// a call.
inline char* Copy(char* out, std::string_view bytes)
{
    const char* const from = bytes.data();
    const std::size_t size = bytes.size();
    if (size >= 8 && size <= 16) {
        std::memcpy(out, from, 8);
        std::memcpy(out + size - 8, from + size - 8, 8);
    } else if (size >= 4 && size < 8) {
        std::memcpy(out, from, 4);
        std::memcpy(out + size - 4, from + size - 4, 4);
    } else if (size != 0) {
        std::memcpy(out, from, size);
    }
    return out + size;
}

// Writes a list line as the script holds it, its number in decimal, at
// `out` (room for kListLineDigits); gives the end. Two digits at a time:
// every user of an unattended script has its list line.
char* WriteListLine(char* out, int line)
{
    static constexpr char kPairs[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";
    char digits[kListLineDigits];
    char* first = digits + kListLineDigits;
    auto value = static_cast<unsigned>(line);
    for (; value >= 100; value /= 100) {
        first -= 2;
        std::memcpy(first, kPairs + 2 * (value % 100), 2);
    }
    if (value >= 10) {
        first -= 2;
        std::memcpy(first, kPairs + 2 * value, 2);
    } else {
        *--first = static_cast<char>('0' + value);
    }
    return Copy(out, {first, static_cast<std::size_t>(digits + kListLineDigits - first)});
}

// A list line as the script holds it, for writing piece by piece.
class ListLineText {
public:
    explicit ListLineText(int line) : size_(static_cast<std::size_t>(WriteListLine(digits_, line) - digits_)) {}
    std::string_view View() const { return {digits_, size_}; }

private:
    char digits_[kListLineDigits];
    std::size_t size_;
};

// The columns of a template's placeholders, by the names of the list's header.
int ColumnNamed(std::string_view name)
{
    static constexpr std::pair<std::string_view, int> kColumns[] = {
        {"Name", kSurname},  {"Vorname", kGivenName}, {"Titel", kTitle}, {"Abteilung", kDepartment},
        {"Telefon", kTelephone}, {"Mobil", kMobile},  {"Fax", kFax},     {"DN", kDistinguishedName}};
    for (const auto& [columnName, column] : kColumns)
        if (columnName == name) return column;
    throw std::logic_error("unknown column {" + std::string(name) + "} in a script template");
}

constexpr std::string_view kAdsPathName = "DN im ADsPath";
constexpr std::string_view kListLine = "Zeile";
constexpr std::string_view kCondition = "' @@NUR WENN {";

}  // namespace

UserLines UserLines::FromTemplate(std::span<const std::string_view> lines)
{
    UserLines user;
    for (const std::string_view line : lines) user.ParseLine(line);
    user.CompileAll();
    return user;
}

void UserLines::ParseLine(std::string_view line)
{
    TemplateLine& parsed = lines_.emplace_back();
    if (const std::size_t at = line.find(kCondition); at != std::string_view::npos) {
        std::string_view condition = line.substr(at + kCondition.size());
        const std::size_t close = condition.find('}');
        parsed.column = ColumnNamed(condition.substr(0, close));
        condition.remove_prefix(close == std::string_view::npos ? condition.size() : close + 1);
        if (condition == " LEER@@")
            parsed.when = When::kCellEmpty;
        else if (condition == " NICHT LEER@@")
            parsed.when = When::kCellFilled;
        else
            throw std::logic_error("a script template's condition is neither LEER nor NICHT LEER: " + std::string(line));
        line = line.substr(0, at);
        while (line.ends_with(' ')) line.remove_suffix(1);
    }
    const auto add = [&](Piece piece) { parsed.pieces.push_back(piece); };
    // The name in the braces at the start of `text`, taken off it.
    const auto placeholder = [&](std::string_view& text) {
        const std::size_t close = text.find('}');
        if (close == std::string_view::npos) throw std::logic_error("an open brace in a script template");
        const std::string_view name = text.substr(1, close - 1);
        text.remove_prefix(close + 1);
        return name;
    };
    while (!line.empty()) {
        const std::size_t special = line.find_first_of("\"{");
        if (special != 0) {
            add({Kind::kText, line.substr(0, special)});
            line.remove_prefix(std::min(special, line.size()));
            continue;
        }
        if (line.front() == '{') {
            if (placeholder(line) != kListLine)
                throw std::logic_error("only {Zeile} stands outside a string in a script template");
            add({Kind::kListLine, {}});
            continue;
        }
        // A string literal, up to its closing quote (a doubled quote is one
        // inside it). Without a placeholder it is text as any other.
        std::size_t end = 1;
        while ((end = line.find('"', end)) != std::string_view::npos && end + 1 < line.size() && line[end + 1] == '"')
            end += 2;
        if (end == std::string_view::npos) throw std::logic_error("an open string in a script template");
        std::string_view literal = line.substr(1, end - 1);
        line.remove_prefix(end + 1);
        if (literal.find('{') == std::string_view::npos) {
            add({Kind::kText, {literal.data() - 1, literal.size() + 2}});
            continue;
        }
        if (literal.find('"') != std::string_view::npos)
            throw std::logic_error("a quote beside a placeholder in a script template");
        add({Kind::kBeginString, {}});
        while (!literal.empty()) {
            const std::size_t open = literal.find('{');
            if (open != 0) {
                add({Kind::kChars, literal.substr(0, open)});
                literal.remove_prefix(std::min(open, literal.size()));
                continue;
            }
            const std::string_view name = placeholder(literal);
            if (name == kAdsPathName)
                add({Kind::kAdsPathName, {}, kDistinguishedName});
            else
                add({Kind::kCell, {}, ColumnNamed(name)});
        }
        add({Kind::kEndString, {}});
    }
}

bool UserLines::Wanted(const TemplateLine& line, EmptyCells empty)
{
    const bool cellEmpty = ((static_cast<unsigned>(empty) >> line.column) & 1U) != 0;
    switch (line.when) {
    case When::kAlways:
        return true;
    case When::kCellEmpty:
        return cellEmpty;
    case When::kCellFilled:
        return !cellEmpty;
    }
    return true;
}

void UserLines::CompileAll()
{
    // Only the cells the lines depend on make sets of their own.
    EmptyCells decisive = 0;
    for (const TemplateLine& line : lines_)
        if (line.when != When::kAlways) decisive = static_cast<EmptyCells>(decisive | 1U << line.column);
    std::array<std::int32_t, kEmptySets> indexOf;
    indexOf.fill(-1);
    for (std::size_t empty = 0; empty < compiledFor_.size(); ++empty) {
        const auto decided = static_cast<EmptyCells>(empty & decisive);
        if (indexOf[decided] < 0) {
            indexOf[decided] = static_cast<std::int32_t>(compiled_.size());
            compiled_.push_back(CompileFor(decided));
        }
        compiledFor_[empty] = static_cast<std::uint16_t>(indexOf[decided]);
    }
}

UserLines::Compiled UserLines::CompileFor(EmptyCells empty)
{
    Compiled compiled;
    std::size_t runStart = runs_.size();
    const auto endRun = [&](Kind fill, int column) {
        compiled.steps.push_back({static_cast<std::uint32_t>(runStart),
                                  static_cast<std::uint32_t>(runs_.size() - runStart), fill, column});
        compiled.runBytes += runs_.size() - runStart;
        runStart = runs_.size();
    };
    for (const TemplateLine& line : lines_) {
        if (!Wanted(line, empty)) continue;
        for (const Piece& piece : line.pieces) {
            switch (piece.kind) {
            case Kind::kText:
            case Kind::kChars:
                runs_ += piece.text;
                break;
            // Cells in the code page without quotes: a string is always its
            // bytes in quotes, "" when there are none.
            case Kind::kBeginString:
            case Kind::kEndString:
                runs_ += '"';
                break;
            case Kind::kCell:
                ++compiled.cellTimes[static_cast<std::size_t>(piece.column)];
                endRun(piece.kind, piece.column);
                break;
            case Kind::kAdsPathName:
                compiled.cellTimes[static_cast<std::size_t>(piece.column)] += 2;
                endRun(piece.kind, piece.column);
                break;
            case Kind::kListLine:
                ++compiled.listLines;
                endRun(piece.kind, piece.column);
                break;
            }
        }
        runs_ += rtl::TextWriter::kLineEnd;
    }
    endRun(Kind::kText, 0);
    for (const std::uint8_t times : compiled.cellTimes) compiled.mostCellTimes = std::max<std::size_t>(compiled.mostCellTimes, times);
    return compiled;
}

void UserLines::Write(ScriptBuilder& script, const RowCells& cells, std::string_view source, int line) const
{
    if (const RowCells* inCodePage = script.InCodePage(cells, source))
        WriteCompiled(script, *inCodePage, line);
    else
        WritePiecewise(script, cells, line);
}

void UserLines::WriteCompiled(ScriptBuilder& script, const RowCells& cells, int listLine) const
{
    EmptyCells empty = 0;
    std::size_t cellBytes = 0;
    for (std::size_t column = 0; column < cells.size(); ++column) {
        empty = static_cast<EmptyCells>(empty | static_cast<unsigned>(cells[column].empty()) << column);
        cellBytes += cells[column].size();
    }
    const Compiled& compiled = compiled_[compiledFor_[empty]];
    // All of the user's lines go into the writer's buffer at once, without a
    // check for each piece; a user too large for it into a string first.
    const std::size_t most = compiled.runBytes + compiled.mostCellTimes * cellBytes + compiled.listLines * kListLineDigits;
    std::string large;
    char* start = script.Room(most);
    if (!start) {
        large.resize(most);
        start = large.data();
    }
    char* out = start;
    for (const Step& step : compiled.steps) {
        out = Copy(out, {runs_.data() + step.runStart, step.runSize});
        // Most steps put in a cell.
        const std::string_view cell = cells[static_cast<std::size_t>(step.column)];
        if (step.fill == Kind::kCell)
            out = Copy(out, cell);
        else if (step.fill == Kind::kAdsPathName)
            CutForAdsPath(cell, [&](std::string_view part) { out = Copy(out, part); }, [&] { *out++ = '\\'; });
        else if (step.fill == Kind::kListLine)
            out = WriteListLine(out, listLine);
        // else the last run, nothing after it
    }
    const auto written = static_cast<std::size_t>(out - start);
    if (large.empty())
        script.Wrote(written);
    else
        script.Text({start, written});
}

void UserLines::WritePiecewise(ScriptBuilder& script, const RowCells& cells, int listLine) const
{
    const ListLineText number(listLine);
    for (const TemplateLine& line : lines_) {
        EmptyCells empty = 0;
        if (line.when != When::kAlways && cells[static_cast<std::size_t>(line.column)].empty())
            empty = static_cast<EmptyCells>(1U << line.column);
        if (!Wanted(line, empty)) continue;
        for (const Piece& piece : line.pieces) {
            const std::string_view cell = cells[static_cast<std::size_t>(piece.column)];
            switch (piece.kind) {
            case Kind::kText:
                script.Text(piece.text);
                break;
            case Kind::kBeginString:
                script.BeginString();
                break;
            case Kind::kChars:
                script.Chars(piece.text);
                break;
            case Kind::kCell:
                script.Value(cell);
                break;
            case Kind::kAdsPathName:
                script.DistinguishedName(cell);
                break;
            case Kind::kListLine:
                script.Text(number.View());
                break;
            case Kind::kEndString:
                script.EndString();
                break;
            }
        }
        script.EndLine();
    }
}

}  // namespace velmora
