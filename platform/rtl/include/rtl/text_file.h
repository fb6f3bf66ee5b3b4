#pragma once

#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "rtl/text_encoding.h"

namespace rtl {

class OutputFile;

namespace detail {
// Reads and writes go to the system in blocks of this size.
inline constexpr std::size_t kTextFileBufferSize = std::size_t{1} << 18;
}  // namespace detail

// The text rules: a line feed ends a line; carriage returns are never part
// of a line; a Ctrl+Z where a line would begin ends the file. Paths are UTF-8
// in the Windows form (see native_path.h).

struct Text {
    std::string bytes;  // in `encoding`, without a byte-order mark
    TextEncoding encoding = TextEncoding::kAnsi;
};

// Reads the text file at `path` whole and decides its encoding from all of
// it: a byte-order mark (EF BB BF UTF-8, FF FE UTF-16LE, FE FF UTF-16BE),
// else UTF-8 when the bytes are valid UTF-8 and hold at least one character
// beyond ASCII, else ANSI. UTF-16 is turned into UTF-8. The text ends where a
// Ctrl+Z stands where a line would begin.
//
// Throws IoError when the file cannot be read, and Error when it is no text
// file (a NUL byte before the end, or a NUL character in UTF-16), or when
// its byte-order mark names an encoding that its bytes break; the message
// names the line.
Text ReadText(const std::string& path);

// The same for the bytes of a file already in memory; `name` stands for the
// file in messages.
Text DecodeText(std::string bytes, const std::string& name);

// Cuts a text into its lines by the text rules, without their line breaks.
// A carriage return inside a line is taken out of the text itself, so every
// line is a view into the text.
class LineCutter {
public:
    explicit LineCutter(std::string& text) : text_(text) {}
    // False at the end of the text.
    bool Next(std::string_view& line);

private:
    std::string& text_;
    std::size_t next_ = 0;
};

// All lines of an 8-bit text file as the file holds them, by the text rules.
std::vector<std::string> ReadTextLines(const std::string& path);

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
// file (and drops an unfinished replacement).
class TextWriter {
public:
    explicit TextWriter(const std::string& path, ReplaceMode mode = ReplaceMode::kInPlace);  // throws IoError
    // Appends to `memory` instead of writing a file: text that is checked
    // rather than kept.
    explicit TextWriter(std::string& memory);
    ~TextWriter();
    TextWriter(const TextWriter&) = delete;
    TextWriter& operator=(const TextWriter&) = delete;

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
