#include "velmora/core/user_table.h"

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
    // The text is cut in one pass; the row index of a large list is
    // megabytes, so it is made once, at its size, from the lines noted.
    std::vector<std::string_view> lines;
    rtl::LineCutter cutter({lines_.data(), lines_.size()});
    for (std::string_view line; cutter.Next(line);) lines.push_back(line);
    rows_.reserve(lines.size());
    rtl::PreferLargePages(rows_.data(), rows_.capacity() * sizeof(Entry));
    for (const std::string_view line : lines) rows_.push_back({line, nullptr});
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
