#pragma once

#include "velmora/core/user_table.h"
#include "win32/grid_source.h"

namespace velmora {

// Lets the window's grid show the user table where it lies.
class UserTableGridSource : public win32::GridSource {
public:
    explicit UserTableGridSource(const UserTable& table) : table_(table) {}

    int RowCount() const override { return table_.RowCount(); }
    int FixedRows() const override { return table_.FixedRows(); }
    std::string_view Cell(int column, int row) const override { return table_.Cell(column, row); }
    rtl::TextEncoding Encoding() const override { return table_.Encoding(); }

private:
    const UserTable& table_;
};

}  // namespace velmora
