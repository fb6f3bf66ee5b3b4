#pragma once

#include <concepts>
#include <cstddef>
#include <memory>
#include <string_view>
#include <utility>

namespace rtl {

// The bytes of a text held whole, in memory of their own that is not cleared
// before it is written: a list of many megabytes is written once, by the
// read that fills it. Taking bytes off the front moves nothing.
class TextBytes {
public:
    TextBytes() = default;
    // A copy of `bytes`, for a text that is in memory already.
    template <class Bytes>
        requires std::convertible_to<const Bytes&, std::string_view>
    TextBytes(const Bytes& bytes)  // implicit: rtl::Text{"Name\n", encoding}
    {
        Append(std::string_view(bytes));
    }
    TextBytes(TextBytes&& other) noexcept { *this = std::move(other); }
    TextBytes& operator=(TextBytes&& other) noexcept
    {
        buffer_ = std::move(other.buffer_);
        capacity_ = std::exchange(other.capacity_, 0);
        start_ = std::exchange(other.start_, 0);
        size_ = std::exchange(other.size_, 0);
        return *this;
    }

    const char* data() const { return buffer_.get() + start_; }
    char* data() { return buffer_.get() + start_; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    std::string_view View() const { return {data(), size_}; }
    operator std::string_view() const { return View(); }

    // Where the next `count` bytes go, unwritten: room after the text, made
    // (and the text moved) when there is not enough of it.
    char* Room(std::size_t count);
    // The first `count` bytes of the room are text now.
    void Grow(std::size_t count) { size_ += count; }
    void Append(std::string_view bytes);
    void Truncate(std::size_t size)
    {
        if (size < size_) size_ = size;
    }
    void DropPrefix(std::size_t count)
    {
        start_ += count;
        size_ -= count;
    }

    friend bool operator==(const TextBytes& text, std::string_view bytes) { return text.View() == bytes; }

private:
    std::unique_ptr<char[]> buffer_;
    std::size_t capacity_ = 0;  // of the buffer, from its start
    std::size_t start_ = 0;     // where the text begins in it
    std::size_t size_ = 0;
};

}  // namespace rtl
