#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>

#include "file_blocks.h"
#include "os_file.h"
#include "rtl/error.h"
#include "rtl/system.h"
#include "rtl/text_reader.h"
#include "rtl/unicode.h"

namespace rtl {

namespace {

constexpr std::size_t kBlockSize = kFileBlockSize;
constexpr char kEndOfFileMark = 26;  // Ctrl+Z
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeMark = "\xFF\xFE";
constexpr std::string_view kUtf16BeMark = "\xFE\xFF";

Error NotText(const std::string& path)
{
    return Error("Die Datei ist keine Textdatei", path);
}

Error BrokenEncoding(std::string_view encoding, std::size_t line, const std::string& path)
{
    return Error("Zeile " + std::to_string(line) + " ist kein gültiges " + std::string(encoding), path);
}

bool IsUtf16(std::string_view bytes)
{
    return bytes.starts_with(kUtf16LeMark) || bytes.starts_with(kUtf16BeMark);
}

// Where a text of 8-bit bytes ends: at its first Ctrl+Z that stands where a
// line begins, looked for in `bytes` from `from` on. When only text is
// wanted, a NUL byte before that end is refused. UTF-16 is left alone: its
// NULs and end mark are in code units.
class EndFinder {
public:
    EndFinder(const std::string& path, bool textOnly) : path_(path), textOnly_(textOnly) {}

    // The end's position, or npos when it is not in `bytes` (yet).
    std::size_t Find(std::string_view bytes, std::size_t from) const
    {
        if (IsUtf16(bytes)) return std::string_view::npos;
        const std::string_view fresh = bytes.substr(from);
        std::size_t end = std::string_view::npos;
        for (std::size_t at = fresh.find(kEndOfFileMark); at != std::string_view::npos;
             at = fresh.find(kEndOfFileMark, at + 1)) {
            const std::size_t position = from + at;
            if (position == 0 || bytes[position - 1] == '\n' ||
                (position == kUtf8Mark.size() && bytes.starts_with(kUtf8Mark))) {
                end = position;
                break;
            }
        }
        const std::size_t nul = textOnly_ ? fresh.find('\0') : std::string_view::npos;
        if (nul != std::string_view::npos && from + nul < end) throw NotText(path_);
        return end;
    }

private:
    const std::string& path_;
    const bool textOnly_;
};

// A file's bytes up to the end EndFinder finds, and whether the file went
// on after that end.
struct BytesToEnd {
    TextBytes bytes;
    bool textAfterEnd = false;
};

// Reads a file up to the end EndFinder finds, checking each block as it
// comes in, so that a large binary file (or an endless device) costs one
// block; a mark that ends what was read costs one byte more, to learn
// whether anything follows it.
BytesToEnd ReadUpToEnd(const std::string& path, bool textOnly)
{
    const EndFinder finder(path, textOnly);
    OsFile file = OsFile::OpenForReading(path);
    BytesToEnd result;
    TextBytes& bytes = result.bytes;
    // Room for the whole file and the read that finds its end, so that the
    // buffer is never moved; the file's bytes are its first contents.
    const std::size_t room = file.SizeHint() + kBlockSize;
    PreferLargePages(bytes.Room(room), room);
    std::size_t checked = 0;
    for (;;) {
        const std::size_t got = file.Read(bytes.Room(kBlockSize), kBlockSize);
        bytes.Grow(got);
        // Until two bytes are in, a UTF-16 mark cannot be told apart.
        if (bytes.size() < kUtf16LeMark.size() && got > 0) continue;
        const std::size_t end = finder.Find(bytes, checked);
        checked = bytes.size();
        if (end != std::string::npos) {
            char next = 0;
            result.textAfterEnd = end + 1 < bytes.size() || file.Read(&next, 1) == 1;
            bytes.Truncate(end);
            break;
        }
        if (got == 0) break;
    }
    file.Close();
    return result;
}

std::size_t LineAt(std::string_view text, std::size_t position)
{
    return static_cast<std::size_t>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(position), '\n')) + 1;
}

// UTF-16 after its mark, turned into UTF-8, up to a Ctrl+Z where a line
// begins; the mark's line is noted when text follows it.
Text Utf16ToUtf8(std::string_view bytes, bool bigEndian, const std::string& path)
{
    Text result{{}, TextEncoding::kUtf8};
    TextBytes& text = result.bytes;
    // Room for the most UTF-8 it can be: three bytes a code unit.
    char* out = text.Room(bytes.size() / 2 * 3);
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
        if (unit == static_cast<char32_t>(kEndOfFileMark) && lineStart) {
            if (i + 2 < bytes.size()) result.endMarkLine = line;
            break;
        }
        if (unicode::IsLowSurrogate(unit)) throw BrokenEncoding("UTF-16", line, path);
        if (unicode::IsHighSurrogate(unit)) {
            const char32_t low = i + 3 < bytes.size() ? unitAt(i + 2) : 0;
            if (!unicode::IsLowSurrogate(low)) throw BrokenEncoding("UTF-16", line, path);
            unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
            i += 2;
        }
        out += unicode::EncodeUtf8(unit, out);
        lineStart = unit == '\n';
        line += lineStart ? 1 : 0;
    }
    text.Grow(static_cast<std::size_t>(out - text.data()));
    return result;
}

// Whether UTF-8 of more than one byte stands anywhere in `text`. It starts
// with two bytes beyond ASCII side by side, which are rare in an ANSI list
// (its umlauts stand between ASCII letters): the text is passed over 32
// bytes at a time looking for such pairs, and only a block with one is
// looked at byte by byte.
bool HoldsLongerUtf8(std::string_view text)
{
    constexpr std::uint64_t kHighBits = 0x8080808080808080u;
    constexpr std::size_t kWord = sizeof(std::uint64_t);
    constexpr std::size_t kBlock = 4 * kWord;
    const auto wordAt = [&](std::size_t at) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + at, kWord);
        return word;
    };
    // A byte of the first word and the byte after it: both beyond ASCII.
    const auto pairsAt = [&](std::size_t at) { return wordAt(at) & wordAt(at + 1); };
    const auto startsLonger = [&](std::size_t at) {
        return static_cast<unsigned char>(text[at]) >= 0x80 && unicode::DecodeUtf8(text.substr(at)).length > 1;
    };
    std::size_t i = 0;
    for (; i + kBlock + 1 <= text.size(); i += kBlock) {
        if (!((pairsAt(i) | pairsAt(i + kWord) | pairsAt(i + 2 * kWord) | pairsAt(i + 3 * kWord)) & kHighBits))
            continue;
        for (std::size_t at = i; at < i + kBlock; ++at)
            if (startsLonger(at)) return true;
    }
    for (; i < text.size(); ++i)
        if (startsLonger(i)) return true;
    return false;
}

// Decides the encoding of text that ends where it should (see EndFinder);
// `textAfterEnd` when the file went on after an end mark.
Text Decode(BytesToEnd read, const std::string& path)
{
    TextBytes& bytes = read.bytes;
    if (IsUtf16(bytes)) {
        const bool bigEndian = bytes.View().starts_with(kUtf16BeMark);
        return Utf16ToUtf8(bytes.View().substr(kUtf16LeMark.size()), bigEndian, path);
    }
    const std::size_t endMarkLine = read.textAfterEnd ? LineAt(bytes, bytes.size()) : 0;
    const bool marked = bytes.View().starts_with(kUtf8Mark);
    if (marked) bytes.DropPrefix(kUtf8Mark.size());
    const unicode::Utf8Check check = unicode::CheckUtf8(bytes);
    if (!check.Valid(bytes)) {
        const std::size_t line = LineAt(bytes, check.validUpTo);
        if (marked) throw BrokenEncoding("UTF-8", line, path);
        // Read as ANSI, the UTF-8 lines would reach the directory garbled.
        if (check.beyondAscii || HoldsLongerUtf8(bytes.View().substr(check.validUpTo)))
            throw Error("Die Datei mischt Kodierungen: Zeile " + std::to_string(line) +
                            " ist kein UTF-8, andere Zeilen sind UTF-8",
                        path);
    }
    const bool utf8 = marked || (check.Valid(bytes) && check.beyondAscii);
    return {std::move(bytes), utf8 ? TextEncoding::kUtf8 : TextEncoding::kAnsi, endMarkLine};
}

}  // namespace

Text ReadText(const std::string& path)
{
    return Decode(ReadUpToEnd(path, true), path);
}

Text DecodeText(std::string_view bytes, const std::string& name)
{
    BytesToEnd read{bytes};
    const std::size_t end = EndFinder(name, true).Find(read.bytes, 0);
    if (end != std::string::npos) {
        read.textAfterEnd = end + 1 < read.bytes.size();
        read.bytes.Truncate(end);
    }
    return Decode(std::move(read), name);
}

bool LineCutter::Next(std::string_view& line)
{
    if (next_ >= text_.size()) return false;
    char* const start = text_.data() + next_;
    char* const textEnd = text_.data() + text_.size();
    auto* lineFeed = static_cast<char*>(std::memchr(start, '\n', static_cast<std::size_t>(textEnd - start)));
    char* end = lineFeed ? lineFeed : textEnd;
    next_ = static_cast<std::size_t>(end - text_.data()) + (lineFeed ? 1 : 0);
    if (end > start && end[-1] == '\r') --end;  // CR LF, the usual line break
    // Any other carriage return is taken out by moving the rest of the line up.
    if (auto* kept = static_cast<char*>(std::memchr(start, '\r', static_cast<std::size_t>(end - start)))) {
        for (const char* i = kept; i < end; ++i)
            if (*i != '\r') *kept++ = *i;
        end = kept;
    }
    line = std::string_view(start, static_cast<std::size_t>(end - start));
    return true;
}

std::vector<std::string> ReadTextLines(const std::string& path)
{
    TextBytes bytes = std::move(ReadUpToEnd(path, false).bytes);
    std::vector<std::string> lines;
    LineCutter cutter({bytes.data(), bytes.size()});
    for (std::string_view line; cutter.Next(line);) lines.emplace_back(line);
    return lines;
}

}  // namespace rtl
