#include "test_support/powershell_user_data.h"

#include <algorithm>
#include <array>

namespace test_support {

namespace {

// The line breaks beyond CR and LF, in UTF-8, with their code points.
struct UnicodeBreak {
    std::string_view utf8;
    char32_t codePoint;
};
constexpr std::array<UnicodeBreak, 3> kUnicodeBreaks = {
    {{"\xC2\x85", U'\u0085'}, {"\xE2\x80\xA8", U'\u2028'}, {"\xE2\x80\xA9", U'\u2029'}}};

constexpr std::array<std::string_view, 5> kSingleQuotes = {"'", "\u2018", "\u2019", "\u201A", "\u201B"};

// The bytes that may start a line break: CR, LF and the lead bytes of the
// breaks above. Scripts and fields are read fast over the other bytes.
constexpr std::array<bool, 256> kMayStartLineBreak = [] {
    std::array<bool, 256> table{};
    table['\r'] = table['\n'] = table[0xC2] = table[0xE2] = true;
    return table;
}();

// The bytes that may start something a field holds escaped or may not hold:
// the backtick, control characters and the lead bytes of the breaks above.
constexpr std::array<bool, 256> kMayStartEscape = [] {
    std::array<bool, 256> table = kMayStartLineBreak;
    for (std::size_t byte = 0; byte < 0x20; ++byte) table[byte] = true;
    table['`'] = true;
    return table;
}();

bool MayStart(const std::array<bool, 256>& table, char c)
{
    return table[static_cast<unsigned char>(c)];
}

// The length of the line break at the start of `text`, or 0.
std::size_t LineBreakAt(std::string_view text)
{
    if (text.starts_with('\r') || text.starts_with('\n')) return 1;
    for (const UnicodeBreak& lineBreak : kUnicodeBreaks)
        if (text.starts_with(lineBreak.utf8)) return lineBreak.utf8.size();
    return 0;
}

// Whether a line starting with `text` ends the here-string.
bool EndsTheHereString(std::string_view text)
{
    for (const std::string_view quote : kSingleQuotes)
        if (text.starts_with(quote)) return text.substr(quote.size()).starts_with('@');
    return false;
}

// A `u{HEX} escape's code point from `hex`, the text between its braces:
// one to four upper-case hexadecimal digits without a leading zero, naming
// a character with no escape of its own that a field may not hold as it is.
std::optional<char32_t> EscapedCodePoint(std::string_view hex)
{
    if (hex.empty() || hex.size() > 4 || (hex.size() > 1 && hex[0] == '0')) return std::nullopt;
    char32_t codePoint = 0;
    for (const char digit : hex) {
        if (digit >= '0' && digit <= '9')
            codePoint = codePoint * 16 + static_cast<char32_t>(digit - '0');
        else if (digit >= 'A' && digit <= 'F')
            codePoint = codePoint * 16 + static_cast<char32_t>(digit - 'A' + 10);
        else
            return std::nullopt;
    }
    if (codePoint < 0x20 && codePoint != '\t' && codePoint != '\n' && codePoint != '\r') return codePoint;
    for (const UnicodeBreak& lineBreak : kUnicodeBreaks)
        if (codePoint == lineBreak.codePoint) return codePoint;
    return std::nullopt;
}

// The value of a field other than `-; nothing when the field breaks the rule.
std::optional<std::string> FieldValue(std::string_view field)
{
    std::string value;
    while (!field.empty()) {
        // Text without anything to look at goes over as it is.
        const auto plain = static_cast<std::size_t>(
            std::find_if(field.begin(), field.end(), [](char c) { return MayStart(kMayStartEscape, c); }) -
            field.begin());
        value.append(field.substr(0, plain));
        field.remove_prefix(plain);
        if (field.empty()) break;
        const char c = field.front();
        if (static_cast<unsigned char>(c) < 0x20 || LineBreakAt(field) != 0) return std::nullopt;
        if (c != '`') {
            value += c;
            field.remove_prefix(1);
            continue;
        }
        if (field.size() < 2) return std::nullopt;
        const char escape = field[1];
        field.remove_prefix(2);
        switch (escape) {
        case '`': value += '`'; continue;
        case 't': value += '\t'; continue;
        case 'n': value += '\n'; continue;
        case 'r': value += '\r'; continue;
        case 'u': break;
        default: return std::nullopt;
        }
        const std::size_t close = field.find('}');
        if (!field.starts_with('{') || close == std::string_view::npos) return std::nullopt;
        const std::optional<char32_t> codePoint = EscapedCodePoint(field.substr(1, close - 1));
        if (!codePoint) return std::nullopt;
        field.remove_prefix(close + 1);
        if (*codePoint < 0x20) {
            value += static_cast<char>(*codePoint);
            continue;
        }
        for (const UnicodeBreak& lineBreak : kUnicodeBreaks)
            if (*codePoint == lineBreak.codePoint) value += lineBreak.utf8;
    }
    return value;
}

}  // namespace

std::optional<PowerShellDataLine> ReadPowerShellDataLine(std::string_view line)
{
    PowerShellDataLine read;
    // A list line has at most nine digits here, enough for any list.
    std::size_t digits = 0;
    for (; digits < line.size() && digits < 9 && line[digits] >= '0' && line[digits] <= '9'; ++digits)
        read.listLine = read.listLine * 10 + (line[digits] - '0');
    if (digits == 0 || line[0] == '0') return std::nullopt;
    line.remove_prefix(digits);
    while (!line.empty()) {
        if (line.front() != '\t') return std::nullopt;
        line.remove_prefix(1);
        const std::string_view field = line.substr(0, line.find('\t'));
        line.remove_prefix(field.size());
        if (field == "`-") {
            read.values.emplace_back();
            continue;
        }
        std::optional<std::string> value = FieldValue(field);
        if (!value) return std::nullopt;
        read.values.push_back(std::move(value));
    }
    return read;
}

std::optional<PowerShellUserBlock> CutPowerShellUserBlock(std::string_view script)
{
    constexpr std::string_view kOpening = "\n$UserData = @'\r\n";
    // The opening stands near the end of a head of tens of kilobytes: found
    // by its @, which a script holds seldom, not by every line's break.
    constexpr std::size_t kAt = kOpening.find('@');
    std::size_t opening = std::string_view::npos;
    for (std::size_t at = script.find('@', kAt); at != std::string_view::npos; at = script.find('@', at + 1)) {
        if (script.substr(at - kAt).starts_with(kOpening)) {
            opening = at - kAt;
            break;
        }
    }
    if (opening == std::string_view::npos) return std::nullopt;
    PowerShellUserBlock block;
    block.head = script.substr(0, opening + kOpening.size());
    const std::string_view rest = script.substr(block.head.size());
    // The here-string's first line starts right after the opening line.
    std::size_t end = 0;
    while (!EndsTheHereString(rest.substr(end))) {
        std::size_t length = 0;
        while (end < rest.size() &&
               (!MayStart(kMayStartLineBreak, rest[end]) || (length = LineBreakAt(rest.substr(end))) == 0))
            ++end;
        if (end == rest.size()) return std::nullopt;
        end += length;
    }
    block.tail = rest.substr(end);
    for (std::string_view text = rest.substr(0, end); !text.empty();) {
        const std::size_t lineEnd = text.find("\r\n");
        block.lines.push_back(text.substr(0, lineEnd));
        text.remove_prefix(lineEnd == std::string_view::npos ? text.size() : lineEnd + 2);
    }
    return block;
}

}  // namespace test_support
