#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "velmora/core/user_row.h"

namespace velmora {

// The user table's rows, each packed as nine cell lengths followed by the
// cells' bytes, in large chunks: a list of many thousand users costs few
// allocations and (where the system offers huge pages) few page faults, and
// little more memory than its file. A rewritten or dropped row leaves its
// old bytes behind as waste until the owner compacts.
class RowStore {
public:
    // Null for a row whose cells are all empty.
    using PackedRow = const char*;

    PackedRow Pack(const RowCells& cells);
    static RowCells Unpack(PackedRow row);
    void Release(PackedRow row);
    // True once the waste outweighs the rows still in use.
    bool WorthCompacting() const;

private:
    struct FreeChunk {
        void operator()(char* chunk) const;
    };

    char* Allocate(std::size_t size);

    std::vector<std::unique_ptr<char, FreeChunk>> chunks_;
    char* free_ = nullptr;
    std::size_t freeSize_ = 0;
    std::size_t live_ = 0;
    std::size_t waste_ = 0;
};

}  // namespace velmora
