#include "user_lines.h"

#include <algorithm>
#include <cstdint>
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

// Copies `size` bytes, kMove to twice as many, in two moves of kMove bytes
// that overlap.
template <std::size_t kMove>
void CopyOverlapping(char* out, const char* from, std::size_t size)
{
    std::memcpy(out, from, kMove);
    std::memcpy(out + size - kMove, from + size - kMove, kMove);
}

// Copies `bytes` to `out` and gives the end. Nearly every piece of a user's
// lines, the fixed runs too, is at most 64 bytes long: those are copied in
// fixed moves instead of a call.
inline char* Copy(char* out, std::string_view bytes)
{
    const char* const from = bytes.data();
    const std::size_t size = bytes.size();
    if (size > 64) {
        std::memcpy(out, from, size);
    } else if (size >= 16) {
        if (size >= 32)
            CopyOverlapping<32>(out, from, size);
        else
            CopyOverlapping<16>(out, from, size);
    } else if (size >= 8) {
        CopyOverlapping<8>(out, from, size);
    } else if (size >= 4) {
        CopyOverlapping<4>(out, from, size);
    } else if (size != 0) {
        out[0] = from[0];
        out[size / 2] = from[size / 2];
        out[size - 1] = from[size - 1];
    }
    return out + size;
}

// Writes a list line as the script holds it, its number in decimal, at
// `out` (room for kListLineDigits); gives the end. Two digits at a time,
// from the last, straight into place: every user of an unattended script
// has its list line.
char* WriteListLine(char* out, int line)
{
    static constexpr char kPairs[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";
    auto value = static_cast<unsigned>(line);
    std::size_t digits = 1;
    for (std::uint64_t bound = 10; digits < kListLineDigits && value >= bound; bound *= 10) ++digits;
    char* const end = out + digits;
    char* first = end;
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
    return end;
}

// Writes a user's lines into room the writer gave, for cells that go into
// the string literals as they are: the literals' quotes are in the runs.
class BufferOut {
public:
    explicit BufferOut(char* out) : out_(out) {}
    void Run(std::string_view run, bool /*cellAfter*/) { out_ = Copy(out_, run); }
    void Cell(std::string_view cell) { out_ = Copy(out_, cell); }
    void Backslash() { *out_++ = '\\'; }
    void ListLine(int line) { out_ = WriteListLine(out_, line); }
    char* End() const { return out_; }

private:
    char* out_;
};

// Writes a user's lines through the ScriptBuilder, for cells with a quote to
// double or a character to write as ChrW: it opens and closes each literal
// that holds a cell, so the quotes of the runs are taken out. Text of the
// script's own inside such a literal holds no quote (a template refuses
// one), so after a cell the first quote of a run closes its literal, and
// before a cell the last quote opens one.
class BuilderOut {
public:
    explicit BuilderOut(ScriptBuilder& script) : script_(script) {}
    void Run(std::string_view run, bool cellAfter)
    {
        if (inString_) {
            const std::size_t close = run.find('"');
            script_.Chars(run.substr(0, close));
            if (close == std::string_view::npos) return;  // the next cell in the same literal
            script_.EndString();
            run.remove_prefix(close + 1);
        }
        inString_ = cellAfter;
        if (!cellAfter) {
            script_.Text(run);
            return;
        }
        const std::size_t open = run.rfind('"');
        script_.Text(run.substr(0, open));
        script_.BeginString();
        script_.Chars(run.substr(open + 1));
    }
    void Cell(std::string_view cell) { script_.Value(cell); }
    void Backslash() { script_.Chars("\\"); }
    void ListLine(int line)
    {
        char digits[kListLineDigits];
        script_.Text({digits, static_cast<std::size_t>(WriteListLine(digits, line) - digits)});
    }

private:
    ScriptBuilder& script_;
    bool inString_ = false;  // after a cell, inside its literal
};

// Cuts `text` before each of the bytes `special`: gives `plain` the text up
// to one, and `cut` the rest from it on, which it takes off as far as it
// reads.
template <class Plain, class Cut>
void CutAtEach(std::string_view text, std::string_view special, Plain&& plain, Cut&& cut)
{
    while (!text.empty()) {
        const std::size_t at = std::min(text.find_first_of(special), text.size());
        if (at != 0) plain(text.substr(0, at));
        text.remove_prefix(at);
        if (!text.empty()) cut(text);
    }
}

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
    CutAtEach(line, "\"{", [&](std::string_view text) { add({Kind::kText, text}); }, [&](std::string_view& rest) {
        if (rest.front() == '{') {
            if (placeholder(rest) != kListLine)
                throw std::logic_error("only {Zeile} stands outside a string in a script template");
            add({Kind::kListLine, {}});
            return;
        }
        // A string literal, up to its closing quote (a doubled quote is one
        // inside it). Without a placeholder it is text as any other.
        std::size_t end = 1;
        while ((end = rest.find('"', end)) != std::string_view::npos && end + 1 < rest.size() && rest[end + 1] == '"')
            end += 2;
        if (end == std::string_view::npos) throw std::logic_error("an open string in a script template");
        const std::string_view literal = rest.substr(0, end + 1);
        const std::string_view inside = literal.substr(1, end - 1);
        rest.remove_prefix(end + 1);
        if (inside.find('{') == std::string_view::npos) {
            add({Kind::kText, literal});
            return;
        }
        if (inside.find('"') != std::string_view::npos)
            throw std::logic_error("a quote beside a placeholder in a script template");
        add({Kind::kBeginString, {}});
        CutAtEach(inside, "{", [&](std::string_view chars) { add({Kind::kChars, chars}); },
                  [&](std::string_view& placeholders) {
                      const std::string_view name = placeholder(placeholders);
                      if (name == kAdsPathName)
                          add({Kind::kAdsPathName, {}, kDistinguishedName});
                      else
                          add({Kind::kCell, {}, ColumnNamed(name)});
                  });
        add({Kind::kEndString, {}});
    });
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
            // As the ScriptBuilder writes cells in the code page without
            // quotes: a string is always its bytes in quotes, "" when there
            // are none. (BuilderOut takes these quotes out again.)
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
    const RowCells* const inCodePage = script.InCodePage(cells, source);
    const RowCells& written = inCodePage ? *inCodePage : cells;
    EmptyCells empty = 0;
    std::size_t cellBytes = 0;
    for (std::size_t column = 0; column < written.size(); ++column) {
        empty = static_cast<EmptyCells>(empty | static_cast<unsigned>(written[column].empty()) << column);
        cellBytes += written[column].size();
    }
    const Compiled& compiled = compiled_[compiledFor_[empty]];
    if (!inCodePage) {
        BuilderOut out(script);
        WriteSteps(compiled, cells, line, out);
        return;
    }
    // All of the user's lines go into the writer's buffer at once, without a
    // check for each piece; a user too large for it into a string first.
    const std::size_t most = compiled.runBytes + compiled.mostCellTimes * cellBytes + compiled.listLines * kListLineDigits;
    std::string large;
    char* start = script.Room(most);
    if (!start) {
        large.resize(most);
        start = large.data();
    }
    BufferOut out(start);
    WriteSteps(compiled, written, line, out);
    const auto size = static_cast<std::size_t>(out.End() - start);
    if (large.empty())
        script.Wrote(size);
    else
        script.Text({start, size});
}

template <class Out>
void UserLines::WriteSteps(const Compiled& compiled, const RowCells& cells, int listLine, Out& out) const
{
    for (const Step& step : compiled.steps) {
        out.Run({runs_.data() + step.runStart, step.runSize}, step.fill == Kind::kCell || step.fill == Kind::kAdsPathName);
        // Most steps put in a cell.
        const std::string_view cell = cells[static_cast<std::size_t>(step.column)];
        if (step.fill == Kind::kCell)
            out.Cell(cell);
        else if (step.fill == Kind::kAdsPathName)
            CutForAdsPath(cell, [&](std::string_view part) { out.Cell(part); }, [&] { out.Backslash(); });
        else if (step.fill == Kind::kListLine)
            out.ListLine(listLine);
        // else the last run, nothing after it
    }
}

}  // namespace velmora
