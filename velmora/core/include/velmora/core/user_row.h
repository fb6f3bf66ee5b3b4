#pragma once
// The layout of a row of the user table: nine cells, column 0 to 8, as a
// list line holds them (what each means is the script writer's).

#include <array>
#include <string_view>

namespace velmora {

inline constexpr int kUserTableColumns = 9;
using RowCells = std::array<std::string_view, kUserTableColumns>;

// A list's header is its line 1, so row r of a table read from a list came
// from line r + 1: what reports name, so that the line can be found.
constexpr int ListLine(int row)
{
    return row + 1;
}

}  // namespace velmora
