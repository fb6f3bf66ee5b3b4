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

void UserTable::SetRowCount(int count)
{
    if (count < 1) throw rtl::Error("Ungültige Zeilenanzahl " + std::to_string(count));
    for (std::size_t row = static_cast<std::size_t>(count); row < rows_.size(); ++row) Release(rows_[row]);
    rows_.resize(static_cast<std::size_t>(count));
    CompactIfWasteful();
    if (fixedRows_ >= count) fixedRows_ = count - 1;
}

std::optional<rtl::Error> UserTable::SetFixedRows(int count)
{
    if (count < 0) throw rtl::Error("Ungültige Anzahl fester Zeilen " + std::to_string(count));
    if (count >= RowCount()) return rtl::Error("Die Anzahl fester Zeilen muß kleiner als die Zeilenanzahl sein");
    fixedRows_ = count;
    return std::nullopt;
}

std::size_t UserTable::RowIndex(int row) const
{
    if (row < 0 || row >= RowCount()) throw rtl::Error("Ungültiger Zeilenindex " + std::to_string(row));
    return static_cast<std::size_t>(row);
}

std::string_view UserTable::Cell(int column, int row) const
{
    CheckColumn(column);
    const Entry& entry = rows_[RowIndex(row)];
    if (entry.packed) return RowStore::Unpack(entry.packed)[static_cast<std::size_t>(column)];
    // The fields before it are skipped, not cut: every row's name is read
    // alone before a script is written.
    std::string_view rest = entry.line;
    apptools::SkipFields(rest, ';', column);
    return apptools::NextField(rest, ';');
}

UserTable::RowCells UserTable::Row(int row) const
{
    const Entry& entry = rows_[RowIndex(row)];
    if (entry.packed) return RowStore::Unpack(entry.packed);
    RowCells cells;
    std::string_view rest = entry.line;
    for (std::string_view& cell : cells) cell = apptools::NextField(rest, ';');
    return cells;
}

std::string_view UserTable::LineOf(int row) const
{
    return rows_[RowIndex(row)].line;
}

void UserTable::TakeLines(rtl::Text text)
{
    if (text.bytes.empty()) throw rtl::Error("Ungültige Zeilenanzahl 0");
    for (const Entry& entry : rows_) Release(entry);
    rows_.clear();
    CompactIfWasteful();
    lines_ = std::move(text.bytes);
    encoding_ = text.encoding;
    // The text is cut in one pass. The row index of a large list is
    // megabytes: it is made in one piece on large pages, not grown, since
    // each fresh small page costs a fault.
    rows_.reserve(ForetoldLineCount({lines_.data(), lines_.size()}));
    rtl::PreferLargePages(rows_.data(), rows_.capacity() * sizeof(Entry));
    rtl::LineCutter cutter({lines_.data(), lines_.size()});
    for (std::string_view line; cutter.Next(line);) rows_.push_back({line, nullptr});
    fixedRows_ = 0;
}

void UserTable::SetCell(int column, int row, std::string_view text)
{
    CheckColumn(column);
    RowCells cells = Row(row);
    cells[static_cast<std::size_t>(column)] = text;
    SetRow(row, cells);
}

void UserTable::SetRow(int row, const RowCells& cells)
{
    // Pack first: `cells` may view the row being replaced.
    Entry& entry = rows_[RowIndex(row)];
    const Entry old = entry;
    entry = {{}, store_.Pack(cells)};
    Release(old);
    CompactIfWasteful();
}

void UserTable::Release(const Entry& entry)
{
    if (entry.packed) store_.Release(entry.packed);
}

void UserTable::CompactIfWasteful()
{
    if (!store_.WorthCompacting()) return;
    RowStore compacted;
    for (Entry& entry : rows_)
        if (entry.packed) entry.packed = compacted.Pack(RowStore::Unpack(entry.packed));
    store_ = std::move(compacted);
}

}  // namespace velmora
