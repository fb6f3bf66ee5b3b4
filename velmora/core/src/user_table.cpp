#include "velmora/user_table.h"

#include <cstring>
#include <string>

#include "rtl/error.h"

namespace velmora {

namespace {
using Length = std::uint32_t;
constexpr std::size_t kHeaderSize = sizeof(Length) * kUserTableColumns;

void CheckColumn(int column)
{
    if (column < 0 || column >= kUserTableColumns)
        throw rtl::Error("Ungültiger Spaltenindex " + std::to_string(column));
}
}  // namespace

UserTable::RowCells UserTable::PackedRow::Cells() const
{
    RowCells cells;
    if (!block_) return cells;
    std::array<Length, kUserTableColumns> lengths;
    std::memcpy(lengths.data(), block_.get(), kHeaderSize);
    const char* text = block_.get() + kHeaderSize;
    for (std::size_t c = 0; c < cells.size(); ++c) {
        cells[c] = {text, lengths[c]};
        text += lengths[c];
    }
    return cells;
}

void UserTable::PackedRow::Assign(const RowCells& cells)
{
    std::array<Length, kUserTableColumns> lengths{};
    std::size_t total = 0;
    for (std::size_t c = 0; c < cells.size(); ++c) {
        lengths[c] = static_cast<Length>(cells[c].size());
        total += cells[c].size();
    }
    if (total == 0) {
        block_.reset();
        return;
    }
    // Build the new block before releasing the old one: `cells` may view it.
    auto block = std::make_unique_for_overwrite<char[]>(kHeaderSize + total);
    std::memcpy(block.get(), lengths.data(), kHeaderSize);
    char* out = block.get() + kHeaderSize;
    for (const auto cell : cells) {
        if (!cell.empty()) std::memcpy(out, cell.data(), cell.size());
        out += cell.size();
    }
    block_ = std::move(block);
}

UserTable::UserTable() : rows_(2) {}

void UserTable::SetRowCount(int count)
{
    if (count < 1) throw rtl::Error("Ungültige Zeilenanzahl " + std::to_string(count));
    rows_.resize(static_cast<std::size_t>(count));
    if (fixedRows_ >= count) fixedRows_ = count - 1;
}

void UserTable::SetFixedRows(int count)
{
    if (count >= RowCount()) throw rtl::Error("Die Anzahl fester Zeilen muß kleiner als die Zeilenanzahl sein");
    if (count < 0) throw rtl::Error("Ungültige Anzahl fester Zeilen " + std::to_string(count));
    fixedRows_ = count;
}

std::size_t UserTable::RowIndex(int row) const
{
    if (row < 0 || row >= RowCount()) throw rtl::Error("Ungültiger Zeilenindex " + std::to_string(row));
    return static_cast<std::size_t>(row);
}

std::string_view UserTable::Cell(int column, int row) const
{
    CheckColumn(column);
    return Row(row)[static_cast<std::size_t>(column)];
}

UserTable::RowCells UserTable::Row(int row) const
{
    return rows_[RowIndex(row)].Cells();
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
    rows_[RowIndex(row)].Assign(cells);
}

}  // namespace velmora
