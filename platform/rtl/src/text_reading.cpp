#include <algorithm>
#include <cstring>
#include <string>

#include "os_file.h"
#include "rtl/error.h"
#include "rtl/text_file.h"
#include "rtl/unicode.h"

namespace rtl {

namespace {

constexpr std::size_t kBlockSize = detail::kTextFileBufferSize;
constexpr char kEndOfFileMark = 26;  // Ctrl+Z
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeMark = "\xFF\xFE";
constexpr std::string_view kUtf16BeMark = "\xFE\xFF";

Error NotText(const std::string& path)
{
    return Error("Die Datei ist keine Textdatei: " + path);
}

Error BrokenEncoding(std::string_view encoding, std::size_t line, const std::string& path)
{
    return Error("Zeile " + std::to_string(line) + " ist kein gültiges " + std::string(encoding) + ": " + path);
}

bool IsUtf16(std::string_view bytes)
{
    return bytes.starts_with(kUtf16LeMark) || bytes.starts_with(kUtf16BeMark);
}

// Reads 8-bit text up to its end or to a Ctrl+Z where a line begins. When
// only text is wanted, a NUL byte before that end is refused as soon as its
// block is read, so that a large binary file (or an endless device) costs
// one block. UTF-16 is read whole: its NULs and end mark are in code units.
class RawReader {
public:
    RawReader(const std::string& path, bool textOnly) : path_(path), textOnly_(textOnly) {}

    std::string Read()
    {
        OsFile file = OsFile::OpenForReading(path_);
        bytes_.reserve(file.SizeHint() + 1);
        for (;;) {
            const std::size_t old = bytes_.size();
            bytes_.resize(old + kBlockSize);
            const std::size_t got = file.Read(bytes_.data() + old, kBlockSize);
            bytes_.resize(old + got);
            if (EndFound(got == 0) || got == 0) break;
        }
        file.Close();
        return std::move(bytes_);
    }

private:
    // Checks what was read since the last call; true when the text ended.
    bool EndFound(bool fileEnded)
    {
        if (bytes_.size() < kUtf16LeMark.size() && !fileEnded) return false;  // the mark is not known yet
        if (IsUtf16(bytes_)) return false;
        const std::string_view fresh = std::string_view(bytes_).substr(checked_);
        const std::size_t end = EndMark(fresh);
        const std::size_t nul = textOnly_ ? fresh.find('\0') : std::string_view::npos;
        if (nul < end) throw NotText(path_);
        checked_ = bytes_.size();
        if (end == std::string_view::npos) return false;
        bytes_.resize(bytes_.size() - fresh.size() + end);
        return true;
    }

    // The first Ctrl+Z of `fresh` that stands where a line begins.
    std::size_t EndMark(std::string_view fresh) const
    {
        for (std::size_t at = fresh.find(kEndOfFileMark); at != std::string_view::npos;
             at = fresh.find(kEndOfFileMark, at + 1)) {
            const std::size_t position = checked_ + at;
            if (position == 0 || bytes_[position - 1] == '\n' ||
                (position == kUtf8Mark.size() && bytes_.starts_with(kUtf8Mark)))
                return at;
        }
        return std::string_view::npos;
    }

    const std::string& path_;
    const bool textOnly_;
    std::string bytes_;
    std::size_t checked_ = 0;
};

std::size_t LineAt(std::string_view text, std::size_t position)
{
    return static_cast<std::size_t>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(position), '\n')) + 1;
}

// UTF-16 after its mark, turned into UTF-8, up to a Ctrl+Z where a line
// begins.
std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian, const std::string& path)
{
    std::string text;
    text.reserve(bytes.size() / 2 + bytes.size() / 8);
    const auto unitAt = [&](std::size_t i) {
        const auto first = static_cast<unsigned char>(bytes[i]);
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        return static_cast<char32_t>(bigEndian ? (first << 8) | second : (second << 8) | first);
    };
    std::size_t line = 1;
    bool lineStart = true;
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
        if (i + 1 == bytes.size()) throw BrokenEncoding("UTF-16", line, path);
        char32_t unit = unitAt(i);
        if (unit == 0) throw NotText(path);
        if (unit == static_cast<char32_t>(kEndOfFileMark) && lineStart) break;
        if (unicode::IsLowSurrogate(unit)) throw BrokenEncoding("UTF-16", line, path);
        if (unicode::IsHighSurrogate(unit)) {
            const char32_t low = i + 3 < bytes.size() ? unitAt(i + 2) : 0;
            if (!unicode::IsLowSurrogate(low)) throw BrokenEncoding("UTF-16", line, path);
            unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
            i += 2;
        }
        unicode::AppendUtf8(text, unit);
        lineStart = unit == '\n';
        line += lineStart ? 1 : 0;
    }
    return text;
}

}  // namespace

Text ReadText(const std::string& path)
{
    std::string bytes = RawReader(path, true).Read();
    if (IsUtf16(bytes)) {
        const bool bigEndian = bytes.starts_with(kUtf16BeMark);
        return {Utf16ToUtf8(std::string_view(bytes).substr(kUtf16LeMark.size()), bigEndian, path), TextEncoding::kUtf8};
    }
    const bool marked = bytes.starts_with(kUtf8Mark);
    if (marked) bytes.erase(0, kUtf8Mark.size());
    const std::size_t invalid = unicode::FindInvalidUtf8(bytes);
    if (marked && invalid != std::string::npos) throw BrokenEncoding("UTF-8", LineAt(bytes, invalid), path);
    const bool utf8 = marked || (invalid == std::string::npos && unicode::AsciiPrefix(bytes) < bytes.size());
    return {std::move(bytes), utf8 ? TextEncoding::kUtf8 : TextEncoding::kAnsi};
}

std::string_view CutLine(std::string_view& rest, std::string& scratch)
{
    const std::size_t feed = rest.find('\n');
    std::string_view line = rest.substr(0, feed);
    rest.remove_prefix(feed == std::string_view::npos ? rest.size() : feed + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);  // CR LF, the usual line break
    if (line.find('\r') == std::string_view::npos) return line;
    scratch.assign(line);
    std::erase(scratch, '\r');
    return scratch;
}

std::vector<std::string> ReadTextLines(const std::string& path)
{
    const std::string bytes = RawReader(path, false).Read();
    std::vector<std::string> lines;
    std::string scratch;
    for (std::string_view rest = bytes; !rest.empty();) lines.emplace_back(CutLine(rest, scratch));
    return lines;
}

}  // namespace rtl
