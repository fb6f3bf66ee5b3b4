#pragma once
// Writing text files: buffered, every line ending in CR LF, in place or as
// an all-or-nothing replacement.

#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace rtl {

class OutputFile;

// What writing a text file does to the file it replaces.
enum class ReplaceMode {
    // The file is emptied when opened and written in place: after a failure
    // whatever was written so far remains.
    kInPlace,
    // The text goes to a new file beside it, which Close() flushes to the disk
    // and puts in its place (a symbolic link stays and its file is replaced).
    // Until then, and after any failure, the earlier file is as it was. An
    // existing file that may not be changed is refused when opening, as in
    // place. A device (not a regular file) is written in place.
    kAllOrNothing,
};

// Writes 8-bit text; every line is followed by CR LF. Opening creates the
// file or replaces an existing one as `mode` says. Output is buffered;
// Close() flushes and reports any failure, the destructor only releases the
// file (and drops an unfinished replacement). A writer into memory goes on
// after Close(), into the same string: one writer for many texts.
class TextWriter {
public:
    explicit TextWriter(const std::string& path, ReplaceMode mode = ReplaceMode::kInPlace);  // throws IoError
    // Appends to `memory` instead of writing a file: text that is checked
    // rather than kept.
    explicit TextWriter(std::string& memory);
    ~TextWriter();
    TextWriter(const TextWriter&) = delete;
    TextWriter& operator=(const TextWriter&) = delete;

    // What ends every line.
    static constexpr std::string_view kLineEnd = "\r\n";

    void WriteLine(std::string_view text);
    // Writes bytes as they are, without a line end: a line written in pieces.
    // Inline, as scripts are written in many small pieces.
    void Write(std::string_view bytes)
    {
        if (bytes.empty()) return;  // an empty view may have no data pointer at all
        if (bytes.size() > capacity_ - used_) return WriteThroughFlush(bytes);
        std::memcpy(buffer_.get() + used_, bytes.data(), bytes.size());
        used_ += bytes.size();
    }
    // Room for up to `size` bytes at the end of what is written, for the
    // caller to write into and then take with Wrote: text of many small
    // pieces written without a check for each. Null when `size` is more
    // than the buffer holds; write it with Write then.
    char* Room(std::size_t size)
    {
        if (size > capacity_ - used_) {
            if (size > capacity_) return nullptr;
            Flush();
        }
        return buffer_.get() + used_;
    }
    void Wrote(std::size_t size) { used_ += size; }
    // Whether the text goes to a new file that Close() puts in the file's
    // place (kAllOrNothing, a regular file): a writer dropped before Close()
    // then leaves the earlier file as it was and no other.
    bool Replaces() const;
    void Close();

private:
    void WriteThroughFlush(std::string_view bytes);
    void Flush();
    void Output(std::string_view bytes);

    std::unique_ptr<OutputFile> file_;  // null when writing to memory
    std::string* memory_ = nullptr;
    std::size_t capacity_;
    std::unique_ptr<char[]> buffer_;
    std::size_t used_ = 0;
};

}  // namespace rtl
