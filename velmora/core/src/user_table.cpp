#include "velmora/core/user_table.h"

#include <algorithm>
#include <string>
#include <utility>

#include "apptools/next_field.h"
#include "rtl/error.h"
#include "rtl/system.h"

namespace velmora {

namespace {

void CheckColumn(int column)
{
    if (column < 0 || column >= kUserTableColumns)
        throw rtl::Error("Ungültiger Spaltenindex " + std::to_string(column));
}

// How many lines `text` holds, foretold from its first 64 KiB with an eighth
// more as margin, and at most one for every eight bytes (a user's line holds
// eight separators). A wrong guess costs only time: the index grows then.
std::size_t ForetoldLineCount(std::string_view text)
{
    const std::string_view sample = text.substr(0, 64 * 1024);
    const auto sampleLines = static_cast<std::size_t>(std::count(sample.begin(), sample.end(), '\n')) + 1;
    const std::size_t foretold = sampleLines * text.size() / sample.size();
    return std::min(foretold + foretold / 8, text.size() / 8) + 1;
}
}  // namespace

UserTable::UserTable() : rows_(2) {}

std::size_t UserTable::RowIndex(int row) const
{
    if (row < 0 || row >= RowCount()) throw rtl::Error("Ungültiger Zeilenindex " + std::to_string(row));
    return static_cast<std::size_t>(row);
}

std::string_view UserTable::Cell(int column, int row) const
{
    CheckColumn(column);
    // The fields before it are skipped, not cut: every row's name is read
    // alone before a script is written.
    std::string_view rest = rows_[RowIndex(row)];
    apptools::SkipFields(rest, ';', column);
    return apptools::NextField(rest, ';');
}

UserTable::RowCells UserTable::Row(int row) const
{
    RowCells cells;
    std::string_view rest = rows_[RowIndex(row)];
    for (std::string_view& cell : cells) cell = apptools::NextField(rest, ';');
    return cells;
}

std::string_view UserTable::LineOf(int row) const
{
    return rows_[RowIndex(row)];
}

void UserTable::TakeLines(rtl::Text text)
{
    if (text.bytes.empty()) throw rtl::Error("Ungültige Zeilenanzahl 0");
    rows_.clear();
    lines_ = std::move(text.bytes);
    encoding_ = text.encoding;
    // The text is cut in one pass. The row index of a large list is
    // megabytes: it is made in one piece on large pages, not grown, since
    // each fresh small page costs a fault.
    rows_.reserve(ForetoldLineCount(lines_.View()));
    rtl::PreferLargePages(rows_.data(), rows_.capacity() * sizeof(std::string_view));
    rtl::LineCutter cutter({lines_.data(), lines_.size()});
    for (std::string_view line; cutter.Next(line);) rows_.push_back(line);
    fixedRows_ = rows_.size() > 1 ? 1 : 0;
}

}  // namespace velmora
