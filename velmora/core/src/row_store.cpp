/*
 * Keeps each row as one packed block, a header with a 32-bit length per column and then the cells'
 * bytes end to end, cut from large chunks one after another. Pack writes a block and Unpack gives
 * views into it, so those views hold only as long as its chunk. Release frees nothing: it moves
 * the row's bytes from the live count to the waste count, and WorthCompacting compares the two.
 */
#include "velmora/core/row_store.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "rtl/system.h"

namespace velmora {

namespace {

using Length = std::uint32_t;
constexpr std::size_t kHeaderSize = sizeof(Length) * kUserTableColumns;
constexpr std::size_t kChunkSize = std::size_t{4} << 20;

std::size_t PackedSize(RowStore::PackedRow row)
{
    if (!row) return 0;
    std::array<Length, kUserTableColumns> lengths;
    // Blocks follow each other without padding, so a header can start at any address; it is copied
    // out, not read in place.
    std::memcpy(lengths.data(), row, kHeaderSize);
    std::size_t size = kHeaderSize;
    for (const Length length : lengths) size += length;
    return size;
}

char* NewChunk(std::size_t size)
{
    return static_cast<char*>(rtl::AllocateForLargePages(size));
}

}  // namespace

void RowStore::FreeChunk::operator()(char* chunk) const
{
    std::free(chunk);
}

char* RowStore::Allocate(std::size_t size)
{
    if (size > freeSize_) {
        // Rounds up to whole chunks of 4 MiB, so a row of 5 MiB gets 8 MiB. What was left of the
        // chunk before is given up and not counted as waste.
        const std::size_t chunkSize = (size + kChunkSize - 1) / kChunkSize * kChunkSize;
        chunks_.emplace_back(NewChunk(chunkSize));
        free_ = chunks_.back().get();
        freeSize_ = chunkSize;
    }
    char* block = free_;
    free_ += size;
    freeSize_ -= size;
    return block;
}

RowStore::PackedRow RowStore::Pack(const RowCells& cells)
{
    std::array<Length, kUserTableColumns> lengths{};
    std::size_t size = kHeaderSize;
    for (std::size_t c = 0; c < cells.size(); ++c) {
        lengths[c] = static_cast<Length>(cells[c].size());
        size += cells[c].size();
    }
    // A row of empty cells takes no memory: null stands for it, and Unpack and Release accept that
    // null.
    if (size == kHeaderSize) return nullptr;

    char* block = Allocate(size);
    std::memcpy(block, lengths.data(), kHeaderSize);
    char* out = block + kHeaderSize;
    for (const std::string_view cell : cells) {
        // An empty view may hold a null pointer, which memcpy must not get even for zero bytes.
        if (!cell.empty()) std::memcpy(out, cell.data(), cell.size());
        out += cell.size();
    }
    live_ += size;
    return block;
}

RowCells RowStore::Unpack(PackedRow row)
{
    RowCells cells;
    if (!row) return cells;
    std::array<Length, kUserTableColumns> lengths;
    std::memcpy(lengths.data(), row, kHeaderSize);
    const char* text = row + kHeaderSize;
    for (std::size_t c = 0; c < cells.size(); ++c) {
        cells[c] = {text, lengths[c]};
        text += lengths[c];
    }
    return cells;
}

void RowStore::Release(PackedRow row)
{
    const std::size_t size = PackedSize(row);
    live_ -= size;
    waste_ += size;
}

bool RowStore::WorthCompacting() const
{
    // Small waste never counts, and above 4 MiB it must outweigh the live rows: 5 MiB of waste
    // beside 6 MiB live is not enough, 7 MiB is.
    return waste_ > kChunkSize && waste_ > live_;
}

}  // namespace velmora
