#include "rtl/text_bytes.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace rtl {

char* TextBytes::Room(std::size_t count)
{
    if (capacity_ - start_ - size_ < count) {
        // Uninitialised on purpose (new char[], not a string): the caller
        // writes every byte it keeps.
        const std::size_t capacity = size_ + std::max(count, size_ / 2);
        std::unique_ptr<char[]> buffer(new char[capacity]);
        if (size_ > 0) std::memcpy(buffer.get(), data(), size_);
        buffer_ = std::move(buffer);
        capacity_ = capacity;
        start_ = 0;
    }
    return data() + size_;
}

void TextBytes::Append(std::string_view bytes)
{
    if (bytes.empty()) return;
    std::memcpy(Room(bytes.size()), bytes.data(), bytes.size());
    Grow(bytes.size());
}

}  // namespace rtl
