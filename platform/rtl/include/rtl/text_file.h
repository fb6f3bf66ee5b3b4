#pragma once

#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rtl {

class OsFile;
class OutputFile;

namespace detail {
// Reads and writes go to the system in blocks of this size.
inline constexpr std::size_t kTextFileBufferSize = std::size_t{1} << 18;
}  // namespace detail

// Reads 8-bit text line by line. A line feed ends a line; carriage returns are
// never part of a line; a Ctrl+Z where a line would begin ends the file.
// Paths are UTF-8 in the Windows form (see native_path.h).
class TextReader {
public:
    explicit TextReader(const std::string& path);  // throws IoError
    ~TextReader();
    TextReader(const TextReader&) = delete;
    TextReader& operator=(const TextReader&) = delete;

    bool Eof();
    // Replaces `line` with the next line, without its line break.
    // Throws IoError 100 when called at the end of the file.
    void ReadLine(std::string& line);
    void Close();

private:
    bool FillBuffer();

    std::unique_ptr<OsFile> file_;
    std::unique_ptr<char[]> buffer_;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    bool atEnd_ = false;
};

// All lines of a text file, read by the rules above.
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
    ~TextWriter();
    TextWriter(const TextWriter&) = delete;
    TextWriter& operator=(const TextWriter&) = delete;

    void WriteLine(std::string_view text);
    // Writes bytes as they are, without a line end: a line written in pieces.
    // Inline, as scripts are written in many small pieces.
    void Write(std::string_view bytes)
    {
        if (bytes.empty()) return;  // an empty view may have no data pointer at all
        if (bytes.size() > detail::kTextFileBufferSize - used_) return WriteThroughFlush(bytes);
        std::memcpy(buffer_.get() + used_, bytes.data(), bytes.size());
        used_ += bytes.size();
    }
    void Close();

private:
    void WriteThroughFlush(std::string_view bytes);
    void Flush();

    std::unique_ptr<OutputFile> file_;
    std::unique_ptr<char[]> buffer_;
    std::size_t used_ = 0;
};

}  // namespace rtl
