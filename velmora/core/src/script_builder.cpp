/*
 * Brings a row's cells into a form that can be copied unchanged into string literals, or gives up
 * on the whole row at the first cell that has none. ANSI cells need only the search for quotes;
 * UTF-8 cells of pure ASCII are passed on as they are, and the others are recoded one behind the
 * other into a buffer that the next call overwrites.
 */
#include "script_builder.h"

#include <cstring>

namespace velmora {

const RowCells* ScriptBuilder::InCodePage(const RowCells& cells, std::string_view source)
{
    // Without a source nothing is known about quotes, and a quote in the source need not be in a
    // cell, so both cases search the cells themselves.
    const bool quotes = source.empty() || source.find('"') != std::string_view::npos;
    if (!utf8Cells_) {
        if (quotes)
            for (const std::string_view cell : cells)
                if (cell.find('"') != std::string_view::npos) return nullptr;
        return &cells;
    }
    // Every character becomes at most as many bytes as it had.
    std::size_t size = 0;
    for (const std::string_view cell : cells) size += cell.size();
    // Must grow before the first cell is recoded: growing later could move the buffer and leave
    // the views of earlier cells dangling.
    if (recoded_.size() < size) recoded_.resize(size);
    recodedSize_ = 0;
    for (std::size_t column = 0; column < cells.size(); ++column)
        if (!Utf8CellInCodePage(cells[column], quotes, inCodePage_[column])) return nullptr;
    return &inCodePage_;
}

bool ScriptBuilder::Utf8CellInCodePage(std::string_view cell, bool quotes, std::string_view& inCodePage)
{
    if (quotes && cell.find('"') != std::string_view::npos) return false;
    std::size_t ascii = rtl::unicode::AsciiPrefix(cell);
    if (ascii == cell.size()) {
        inCodePage = cell;
        return true;
    }
    char* const start = recoded_.data() + recodedSize_;
    char* out = start;
    for (;;) {
        // Copies ASCII in runs and recodes only what lies between: where the code page has ü as
        // one byte, the seven UTF-8 bytes of "Müller" become six.
        std::memcpy(out, cell.data(), ascii);
        out += ascii;
        cell.remove_prefix(ascii);
        if (cell.empty()) break;
        const auto [codePoint, length] = NextCharacter(cell);
        const std::string_view bytes = ansi_.Encode(codePoint);
        // A byte below 0x80 stands for ASCII only: what the script looks for
        // in a value (a slash, a backslash) keeps its meaning.
        if (bytes.size() != 1 || static_cast<unsigned char>(bytes[0]) < 0x80) return false;
        *out++ = bytes[0];
        cell.remove_prefix(length);
        ascii = rtl::unicode::AsciiPrefix(cell);
    }
    const auto recoded = static_cast<std::size_t>(out - start);
    recodedSize_ += recoded;
    inCodePage = {start, recoded};
    return true;
}

}  // namespace velmora
