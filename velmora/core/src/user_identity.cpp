#include "velmora/core/user_identity.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <utility>

#include "rtl/ansi_code_page.h"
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
    constexpr std::uint64_t kEachByte = 0x0101010101010101u;
    std::size_t i = 0;
    for (; i + sizeof(std::uint64_t) <= ascii.size(); i += sizeof(std::uint64_t)) {
        std::uint64_t block;
        std::memcpy(&block, ascii.data() + i, sizeof block);
        // Each byte is below 0x80, so no sum carries into the next byte: the
        // first sets a byte's high bit from 'A' on, the second beyond 'Z'.
        const std::uint64_t fromA = block + kEachByte * (0x80 - 'A');
        const std::uint64_t beyondZ = block + kEachByte * (0x80 - 'Z' - 1);
        block |= (fromA & ~beyondZ & kEachByte * 0x80) >> 2;  // 0x20, the small letter's bit
        std::memcpy(ascii.data() + i, &block, sizeof block);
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
    // The hash of the key's ASCII letters and digits, in order (FNV-1a). A
    // key's other characters may be spelt otherwise in the name: blanks,
    // escapes, letters beyond ASCII in either case. Without an escape, the
    // key's ASCII letters and digits are those of the name in small letters,
    // unless a character of the code page can hold an ASCII byte.
    static constexpr auto kKept = [] {
        std::array<char, 256> kept{};
        for (char c = '0'; c <= '9'; ++c) kept[static_cast<unsigned char>(c)] = c;
        for (char c = 'a'; c <= 'z'; ++c)
            kept[static_cast<unsigned char>(c)] = kept[static_cast<unsigned char>(c - 'a' + 'A')] = c;
        return kept;
    }();
    const auto hash = [](std::string_view text) {
        std::uint64_t value = 0xcbf29ce484222325u;
        for (const char c : text) {
            if (const char kept = kKept[static_cast<unsigned char>(c)]) {
                value ^= static_cast<unsigned char>(kept);
                value *= 0x100000001b3u;
            }
        }
        return static_cast<std::size_t>(value);
    };
    const bool nameHasKeysAscii =
        dn.find('\\') == std::string_view::npos &&
        (encoding == rtl::TextEncoding::kUtf8 || rtl::AnsiKeepsAscii() || rtl::unicode::AsciiPrefix(dn) == dn.size());
    return nameHasKeysAscii ? hash(dn) : hash(UserIdentity(dn, encoding));
}

std::string SameUserText(std::span<const int> otherLines)
{
    std::string text = "derselbe Benutzer wie Zeile";
    for (std::size_t i = 0; i < otherLines.size(); ++i)
        text += (i == 0 ? " " : i + 1 == otherLines.size() ? " und " : ", ") + std::to_string(otherLines[i]);
    return text;
}

}  // namespace velmora
