#include "velmora/user_table.h"

#include <string>

#include "rtl/error.h"

namespace velmora {

namespace {

void CheckColumn(int column)
{
    if (column < 0 || column >= kUserTableColumns)
        throw rtl::Error("Ungültiger Spaltenindex " + std::to_string(column));
}
}  // namespace

UserTable::UserTable() : rows_(2, nullptr) {}

void UserTable::SetRowCount(int count)
{
    if (count < 1) throw rtl::Error("Ungültige Zeilenanzahl " + std::to_string(count));
    for (std::size_t row = static_cast<std::size_t>(count); row < rows_.size(); ++row) store_.Release(rows_[row]);
    rows_.resize(static_cast<std::size_t>(count), nullptr);
    CompactIfWasteful();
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
    return RowStore::Unpack(rows_[RowIndex(row)]);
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
    RowStore::PackedRow& packed = rows_[RowIndex(row)];
    const RowStore::PackedRow old = packed;
    packed = store_.Pack(cells);
    store_.Release(old);
    CompactIfWasteful();
}

void UserTable::CompactIfWasteful()
{
    if (!store_.WorthCompacting()) return;
    RowStore compacted;
    for (RowStore::PackedRow& row : rows_) row = compacted.Pack(RowStore::Unpack(row));
    store_ = std::move(compacted);
}

}  // namespace velmora
