#include "velmora/core/user_identity.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "rtl/ansi_code_page.h"
#include "rtl/byte_words.h"
#include "rtl/unicode.h"

namespace velmora {

namespace {

// The small letter of a capital in the alphabets of names: Latin (with the
// letters of Latin-1 and Latin Extended-A), Greek and Cyrillic.
char32_t SmallLetter(char32_t c)
{
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 0x20;
    if (c == 0x178) return 0xFF;  // Ÿ
    // Latin Extended-A pairs its capitals with the small letter after them,
    // on even code points up to U+0137 and from U+014A, odd ones in between.
    if (c >= 0x100 && c <= 0x137 && c % 2 == 0) return c + 1;
    if (c >= 0x139 && c <= 0x148 && c % 2 == 1) return c + 1;
    if (c >= 0x14A && c <= 0x177 && c % 2 == 0) return c + 1;
    if (c >= 0x179 && c <= 0x17E && c % 2 == 1) return c + 1;
    if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return c + 0x20;
    if (c >= 0x410 && c <= 0x42F) return c + 0x20;
    if (c >= 0x400 && c <= 0x40F) return c + 0x50;
    return c;
}

bool IsSeparator(char c)
{
    return c == ',' || c == '+' || c == '=';
}

// Turns the capitals of ASCII text into small letters, eight bytes at a time:
// the names of a large list pass through here.
void AsciiToSmall(std::span<char> ascii)
{
    namespace words = rtl::words;
    std::size_t i = 0;
    for (; i + words::kWordSize <= ascii.size(); i += words::kWordSize) {
        const words::Word small = words::AsciiToSmall(words::Load(ascii.data() + i));
        std::memcpy(ascii.data() + i, &small, sizeof small);
    }
    for (char& c : ascii.subspan(i))
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
}

// Appends `utf8` to `key` in small letters; a byte that is not UTF-8 as it is.
void AppendSmallLetters(std::string& key, std::string_view utf8)
{
    while (!utf8.empty()) {
        // Most names are ASCII, or nearly.
        const std::size_t ascii = rtl::unicode::AsciiPrefix(utf8);
        const std::size_t at = key.size();
        key.append(utf8.substr(0, ascii));
        AsciiToSmall(std::span(key).subspan(at));
        utf8.remove_prefix(ascii);
        if (utf8.empty()) break;
        const rtl::unicode::Utf8Char character = rtl::unicode::DecodeUtf8(utf8);
        if (character.length == 0) {
            key += utf8.front();
            utf8.remove_prefix(1);
        } else {
            rtl::unicode::AppendUtf8(key, SmallLetter(character.codePoint));
            utf8.remove_prefix(character.length);
        }
    }
}

// Whether the key of `dn` is `dn` in small letters, as for most names: no
// escape, no blank at either end of a part.
bool IsPlain(std::string_view dn)
{
    if (dn.find('\\') != std::string_view::npos) return false;
    for (std::size_t blank = dn.find(' '); blank != std::string_view::npos; blank = dn.find(' ', blank + 1)) {
        if (blank == 0 || blank + 1 == dn.size() || IsSeparator(dn[blank - 1]) || IsSeparator(dn[blank + 1]))
            return false;
    }
    return true;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Builds the key of one name: each type or value without the blanks around
// it, unescaped, then in small letters, with the characters that separate
// the parts of a name escaped again, so that no value can pass for a
// separator.
class IdentityBuilder {
public:
    explicit IdentityBuilder(std::size_t nameSize)
    {
        key_.reserve(nameSize + nameSize / 8);
        part_.reserve(nameSize);
    }
    void Literal(char c)
    {
        if (c == ' ' && part_.empty()) return;  // a blank before the part
        part_ += c;
        if (c != ' ') kept_ = part_.size();
    }
    void Escaped(char c)
    {
        part_ += c;
        kept_ = part_.size();
    }
    void EndPart(char separator)
    {
        part_.resize(kept_);  // the blanks after the part
        // Small letters leave the escaped characters, all ASCII, as they are.
        std::string escaped;
        for (const char c : part_) {
            if (IsSeparator(c) || c == '\\') escaped += '\\';
            escaped += c;
        }
        AppendSmallLetters(key_, escaped);
        if (separator != '\0') key_ += separator;
        part_.clear();
        kept_ = 0;
    }
    std::string Key() && { return std::move(key_); }

private:
    std::string key_;
    std::string part_;
    std::size_t kept_ = 0;  // the part's size without the blanks after it
};

// The small letter of each byte beyond ASCII of a code page of one byte a
// character, as its character; made once, for the first list in it.
const std::array<char32_t, 128>& SmallAnsiLetters()
{
    static const std::array<char32_t, 128> letters = [] {
        std::array<char32_t, 128> table{};
        for (std::size_t byte = 0; byte < table.size(); ++byte) {
            const std::string utf8 = rtl::AnsiToUtf8(std::string(1, static_cast<char>(0x80 + byte)));
            const rtl::unicode::Utf8Char character = rtl::unicode::DecodeUtf8(utf8);
            table[byte] = SmallLetter(character.length == utf8.size() ? character.codePoint : rtl::unicode::kReplacement);
        }
        return table;
    }();
    return letters;
}

// Mixes the characters of a key into a hash: runs of ASCII eight bytes at a
// time, each character beyond ASCII on its own, in small letters. A name that
// the key holds as it is, but for the case of its letters, gives the same
// characters, and so the same hash, as its key. (ASCII case is folded by a
// bit that joins a few pairs of other characters too: such names only share
// a hash, and their keys tell them apart.)
class IdentityHasher {
public:
    // `ascii`: up to eight ASCII bytes of a run, in small letters, the last
    // ones of it when fewer.
    void Ascii(rtl::words::Word ascii) { Mix(ascii); }
    // The run's end, before a character beyond ASCII or the key's end, with
    // the bytes of the last word that belong to it.
    void EndRun(std::size_t lastBytes) { Mix(lastBytes); }
    void Character(char32_t smallLetter) { Mix(std::uint64_t{smallLetter} << 32); }
    std::size_t Value() const
    {
        std::uint64_t value = hash_;
        value ^= value >> 31;
        value *= 0xbf58476d1ce4e5b9u;
        value ^= value >> 29;
        return static_cast<std::size_t>(value);
    }

private:
    void Mix(std::uint64_t word) { hash_ = (hash_ ^ word) * 0x9e3779b97f4a7c15u; }
    std::uint64_t hash_ = 0xcbf29ce484222325u;
};

// Whether IdentityHash looks at the blanks of what it hashes.
enum class InnerBlanksOnly {
    kCheck,    // a name: nothing when a blank stands next to a separator or at an end
    kTrusted,  // a key: its blanks are its own
};

// The hash of the characters of `text` with ASCII letters in either case
// alike (see IdentityHasher); `text` is in `encoding`, ANSI only in a code
// page of one byte a character. Nothing when a blank of a name does not
// stand inside a value.
template <InnerBlanksOnly kBlanks>
std::optional<std::size_t> IdentityHash(std::string_view text, rtl::TextEncoding encoding)
{
    namespace words = rtl::words;
    IdentityHasher hash;
    // Takes up to eight ASCII bytes of a run, starting at `at`; false for a
    // name's blank that does not stand inside a value.
    const auto ascii = [&](words::Word bytes, std::size_t at) {
        if constexpr (kBlanks == InnerBlanksOnly::kCheck) {
            for (words::Word marks = words::MaybeBytesEqual(bytes, ' '); marks != 0;) {
                const std::size_t blank = at + words::TakeFirstMarked(marks);
                if (text[blank] == ' ' && (blank == 0 || blank + 1 == text.size() || IsSeparator(text[blank - 1]) ||
                                           IsSeparator(text[blank + 1])))
                    return false;
            }
        }
        hash.Ascii(words::FoldAsciiCase(bytes));
        return true;
    };
    // Each run of ASCII eight bytes at a time, the text's last few bytes in
    // a word of their own; then the character beyond ASCII after it.
    for (std::size_t at = 0;;) {
        const std::size_t left = text.size() - at;
        words::Word bytes = 0;
        if (left >= words::kWordSize) {
            bytes = words::Load(text.data() + at);
            if ((bytes & words::kHighBits) == 0) {  // eight bytes of the run
                if (!ascii(bytes, at)) return std::nullopt;
                at += words::kWordSize;
                continue;
            }
        } else if (left == 0) {
            hash.EndRun(0);
            break;
        } else {
            bytes = text.size() >= words::kWordSize
                        ? words::Last(words::Load(text.data() + text.size() - words::kWordSize), left)
                        : words::Short(text.substr(at));
        }
        const words::Word high = bytes & words::kHighBits;
        // The last bytes of the run, up to a character beyond ASCII or the
        // text's end.
        const std::size_t run = high != 0 ? words::FirstMarked(high) : left;
        if (run > 0 && !ascii(words::First(bytes, run), at)) return std::nullopt;
        hash.EndRun(run);
        at += run;
        if (at == text.size()) break;
        if (encoding == rtl::TextEncoding::kAnsi) {
            hash.Character(SmallAnsiLetters()[static_cast<unsigned char>(text[at]) - 0x80]);
            ++at;
            continue;
        }
        const rtl::unicode::Utf8Char character = rtl::unicode::DecodeUtf8(text.substr(at));
        // A byte that starts no character (from a hex escape) stands for itself.
        hash.Character(character.length == 0 ? 0x110000 + static_cast<unsigned char>(text[at])
                                              : SmallLetter(character.codePoint));
        at += character.length == 0 ? 1 : character.length;
    }
    return hash.Value();
}

}  // namespace

std::string UserIdentity(std::string_view dn, rtl::TextEncoding encoding)
{
    // Most names are ASCII, the same in either encoding.
    const bool recode = encoding == rtl::TextEncoding::kAnsi && rtl::unicode::AsciiPrefix(dn) != dn.size();
    const std::string recoded = recode ? rtl::AnsiToUtf8(dn) : std::string();
    const std::string_view utf8 = recode ? std::string_view(recoded) : dn;
    if (IsPlain(utf8)) {
        std::string key;
        key.reserve(utf8.size());
        AppendSmallLetters(key, utf8);
        return key;
    }
    IdentityBuilder identity(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const char c = utf8[i];
        if (c == '\\' && i + 1 < utf8.size()) {
            const int high = HexDigit(utf8[i + 1]);
            const int low = i + 2 < utf8.size() ? HexDigit(utf8[i + 2]) : -1;
            if (high >= 0 && low >= 0) {
                identity.Escaped(static_cast<char>(high * 16 + low));
                i += 2;
            } else {
                identity.Escaped(utf8[++i]);
            }
        } else if (IsSeparator(c)) {
            identity.EndPart(c);
        } else {
            identity.Literal(c);
        }
    }
    identity.EndPart('\0');
    return std::move(identity).Key();
}

std::size_t UserIdentityHash(std::string_view dn, rtl::TextEncoding encoding)
{
    // A name without an escape whose blanks all stand inside values has the
    // key's characters, in the key's case, as IdentityHash takes them; any
    // other name's key is built.
    const bool byteByByte = encoding == rtl::TextEncoding::kUtf8 || rtl::AnsiSingleByte() ||
                            rtl::unicode::AsciiPrefix(dn) == dn.size();
    if (byteByByte && dn.find('\\') == std::string_view::npos)
        if (const std::optional<std::size_t> hash = IdentityHash<InnerBlanksOnly::kCheck>(dn, encoding)) return *hash;
    return *IdentityHash<InnerBlanksOnly::kTrusted>(UserIdentity(dn, encoding), rtl::TextEncoding::kUtf8);
}

std::string SameUserText(std::span<const int> otherLines)
{
    std::string text = "derselbe Benutzer wie Zeile";
    for (std::size_t i = 0; i < otherLines.size(); ++i)
        text += (i == 0 ? " " : i + 1 == otherLines.size() ? " und " : ", ") + std::to_string(otherLines[i]);
    return text;
}

}  // namespace velmora
