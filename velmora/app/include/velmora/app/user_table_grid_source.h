#pragma once

#include "velmora/core/table_marks.h"
#include "velmora/core/user_table.h"
#include "win32/grid_source.h"

namespace velmora {

// Lets the window's grid show the user table where it lies, with its marks:
// what the directory refuses in light red, a user named on several rows in
// light yellow.
class UserTableGridSource : public win32::GridSource {
public:
    UserTableGridSource(const UserTable& table, const TableMarks& marks) : table_(table), marks_(marks) {}

    int RowCount() const override { return table_.RowCount(); }
    int FixedRows() const override { return table_.FixedRows(); }
    std::string_view Cell(int column, int row) const override { return table_.Cell(column, row); }
    rtl::TextEncoding Encoding() const override { return table_.Encoding(); }
    win32::CellMark Mark(int column, int row) const override
    {
        const std::optional<TableMarks::Kind> kind = marks_.KindAt(column, row);
        if (!kind) return win32::CellMark::kNone;
        return *kind == TableMarks::Kind::kRefused ? win32::CellMark::kError : win32::CellMark::kWarning;
    }

private:
    const UserTable& table_;
    const TableMarks& marks_;
};

}  // namespace velmora
