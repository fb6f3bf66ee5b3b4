#pragma once
// Reading text files: the whole file at once, its encoding decided from all
// of it, and its lines by the text rules.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "rtl/text_bytes.h"
#include "rtl/text_encoding.h"

namespace rtl {

// The text rules: a line feed ends a line; carriage returns are never part
// of a line; a Ctrl+Z where a line would begin ends the file. Paths are UTF-8
// in the Windows form (see native_path.h).

struct Text {
    TextBytes bytes;  // in `encoding`, without a byte-order mark
    TextEncoding encoding = TextEncoding::kAnsi;
    // The line of the Ctrl+Z that ended the text when the file went on after
    // it, else 0.
    std::size_t endMarkLine = 0;
};

// Reads the text file at `path` whole and decides its encoding from all of
// it: a byte-order mark (EF BB BF UTF-8, FF FE UTF-16LE, FE FF UTF-16BE),
// else UTF-8 when the bytes are valid UTF-8 and hold at least one character
// beyond ASCII, else ANSI. UTF-16 is turned into UTF-8. The text ends where a
// Ctrl+Z stands where a line would begin.
//
// Throws IoError when the file cannot be read, and Error when it is no text
// file (a NUL byte before the end, or a NUL character in UTF-16), when its
// byte-order mark names an encoding that its bytes break, or when without a
// mark it holds both UTF-8 beyond ASCII and bytes that are no UTF-8 (read
// as ANSI, its UTF-8 would be garbled); the message names the line.
Text ReadText(const std::string& path);

// The same for the bytes of a file already in memory; `name` stands for the
// file in messages.
Text DecodeText(std::string_view bytes, const std::string& name);

// Cuts a text into its lines by the text rules, without their line breaks.
// A carriage return inside a line is taken out of the text itself, so every
// line is a view into the text.
class LineCutter {
public:
    explicit LineCutter(std::span<char> text) : text_(text) {}
    // False at the end of the text.
    bool Next(std::string_view& line);

private:
    std::span<char> text_;
    std::size_t next_ = 0;
};

// All lines of an 8-bit text file as the file holds them, by the text rules.
std::vector<std::string> ReadTextLines(const std::string& path);

}  // namespace rtl
