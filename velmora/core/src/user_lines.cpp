#include "user_lines.h"

#include <charconv>
#include <utility>

#include "rtl/text_writer.h"

namespace velmora {

namespace {

// A list line as the script holds it: its number in decimal.
class ListLineText {
public:
    explicit ListLineText(int line)
        : size_(static_cast<std::size_t>(std::to_chars(digits_, digits_ + sizeof digits_, line).ptr - digits_))
    {
    }
    std::string_view View() const { return {digits_, size_}; }

private:
    char digits_[16];
    std::size_t size_;
};

}  // namespace

UserLines& UserLines::Line()
{
    return AddLine(When::kAlways, 0);
}

UserLines& UserLines::LineIfEmpty(int column)
{
    return AddLine(When::kCellEmpty, column);
}

UserLines& UserLines::LineIfFilled(int column)
{
    return AddLine(When::kCellFilled, column);
}

UserLines& UserLines::AddLine(When when, int column)
{
    lines_.push_back({when, column, {}});
    return *this;
}

UserLines& UserLines::Add(Piece piece)
{
    lines_.back().pieces.push_back(piece);
    return *this;
}

UserLines& UserLines::Text(std::string_view text)
{
    return Add({Kind::kText, text});
}

UserLines& UserLines::BeginString()
{
    return Add({Kind::kBeginString, {}});
}

UserLines& UserLines::Chars(std::string_view chars)
{
    return Add({Kind::kChars, chars});
}

UserLines& UserLines::Cell(int column)
{
    return Add({Kind::kCell, {}, column});
}

UserLines& UserLines::AdsPathName(int column)
{
    return Add({Kind::kAdsPathName, {}, column});
}

UserLines& UserLines::ListLine()
{
    return Add({Kind::kListLine, {}});
}

UserLines& UserLines::EndString()
{
    return Add({Kind::kEndString, {}});
}

bool UserLines::Wanted(const TemplateLine& line, const RowCells& cells)
{
    switch (line.when) {
    case When::kAlways:
        return true;
    case When::kCellEmpty:
        return cells[static_cast<std::size_t>(line.column)].empty();
    case When::kCellFilled:
        return !cells[static_cast<std::size_t>(line.column)].empty();
    }
    return true;
}

void UserLines::Write(ScriptBuilder& script, const RowCells& cells, std::string_view source, int line)
{
    if (const RowCells* inCodePage = script.InCodePage(cells, source))
        WriteCompiled(script, *inCodePage, line);
    else
        WritePiecewise(script, cells, line);
}

const std::vector<UserLines::Step>& UserLines::Compiled(EmptyCells empty, const RowCells& cells)
{
    std::uint16_t& index = compiledFor_[empty];
    if (index != 0) return compiled_[index - 1U];

    std::vector<Step> steps;
    std::size_t runStart = runs_.size();
    const auto endRun = [&](Kind fill, int column) {
        steps.push_back({static_cast<std::uint32_t>(runStart), static_cast<std::uint32_t>(runs_.size() - runStart),
                         fill, column});
        runStart = runs_.size();
    };
    for (const TemplateLine& line : lines_) {
        if (!Wanted(line, cells)) continue;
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
            case Kind::kAdsPathName:
            case Kind::kListLine:
                endRun(piece.kind, piece.column);
                break;
            }
        }
        runs_ += rtl::TextWriter::kLineEnd;
    }
    endRun(Kind::kText, 0);
    compiled_.push_back(std::move(steps));
    index = static_cast<std::uint16_t>(compiled_.size());
    return compiled_.back();
}

void UserLines::WriteCompiled(ScriptBuilder& script, const RowCells& cells, int listLine)
{
    EmptyCells empty = 0;
    for (std::size_t column = 0; column < cells.size(); ++column)
        empty = static_cast<EmptyCells>(empty | (cells[column].empty() ? 1U << column : 0U));
    for (const Step& step : Compiled(empty, cells)) {
        script.Text({runs_.data() + step.runStart, step.runSize});
        const std::string_view cell = cells[static_cast<std::size_t>(step.column)];
        switch (step.fill) {
        case Kind::kCell:
            script.Text(cell);
            break;
        case Kind::kAdsPathName:
            CutForAdsPath(cell, [&](std::string_view part) { script.Text(part); }, [&] { script.Text("\\"); });
            break;
        case Kind::kListLine:
            script.Text(ListLineText(listLine).View());
            break;
        default:
            break;  // the last run, nothing after it
        }
    }
}

void UserLines::WritePiecewise(ScriptBuilder& script, const RowCells& cells, int listLine) const
{
    const ListLineText number(listLine);
    for (const TemplateLine& line : lines_) {
        if (!Wanted(line, cells)) continue;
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
