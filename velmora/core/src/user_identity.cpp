#include "velmora/core/user_identity.h"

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
        // Most parts are ASCII: small letters without decoding.
        if (rtl::unicode::AsciiPrefix(part_) == part_.size())
            for (const char c : part_) Append(c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c);
        else
            AppendSmallLetters(part_);
        if (separator != '\0') key_ += separator;
        part_.clear();
        kept_ = 0;
    }
    std::string Key() && { return std::move(key_); }

private:
    void AppendSmallLetters(std::string_view rest)
    {
        while (!rest.empty()) {
            const rtl::unicode::Utf8Char character = rtl::unicode::DecodeUtf8(rest);
            if (character.length == 0) {  // not UTF-8: the byte as it is
                Append(rest.front());
                rest.remove_prefix(1);
                continue;
            }
            const char32_t small = SmallLetter(character.codePoint);
            if (small < 0x80)
                Append(static_cast<char>(small));
            else
                rtl::unicode::AppendUtf8(key_, small);
            rest.remove_prefix(character.length);
        }
    }
    void Append(char c)
    {
        if (c == ',' || c == '+' || c == '=' || c == '\\') key_ += '\\';
        key_ += c;
    }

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
        } else if (c == ',' || c == '+' || c == '=') {
            identity.EndPart(c);
        } else {
            identity.Literal(c);
        }
    }
    identity.EndPart('\0');
    return std::move(identity).Key();
}

std::string SameUserText(std::span<const int> otherLines)
{
    std::string text = "derselbe Benutzer wie Zeile";
    for (std::size_t i = 0; i < otherLines.size(); ++i)
        text += (i == 0 ? " " : i + 1 == otherLines.size() ? " und " : ", ") + std::to_string(otherLines[i]);
    return text;
}

}  // namespace velmora
