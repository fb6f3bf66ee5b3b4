/*
 * Reads one line strictly from left to right, cutting each recognised part off the front of a
 * view, so that whatever is left at the end decides whether the line held anything else. Quoted
 * elements go through a helper that advances the same view past the closing quote.
 */
#include "powershell_line.h"

namespace fuzz {

namespace {

// The length of the single quote at the start of `text`, or 0.
std::size_t SingleQuoteAt(std::string_view text)
{
    for (const std::string_view quote : {"'", "\u2018", "\u2019", "\u201A", "\u201B"})
        if (text.starts_with(quote)) return quote.size();
    return 0;
}

// Takes a single-quoted string off the front of `text`; nothing when there
// is none or it is left open.
std::optional<std::string> TakeSingleQuoted(std::string_view& text)
{
    // Quotes differ in length in bytes, so every step over one uses the length found, not 1.
    std::size_t length = SingleQuoteAt(text);
    if (length == 0) return std::nullopt;
    std::string value;
    for (std::size_t i = length; i < text.size();) {
        length = SingleQuoteAt(text.substr(i));
        if (length == 0) {
            value += text[i++];
            continue;
        }
        // A quote directly followed by another is content, and the second is kept: 'a’'b' gives
        // a'b. A quote with none after it closes the string.
        const std::size_t next = SingleQuoteAt(text.substr(i + length));
        if (next == 0) {
            text.remove_prefix(i + length);
            return value;
        }
        value += text.substr(i + length, next);
        i += length + next;
    }
    return std::nullopt;
}

}  // namespace

std::optional<PowerShellDataLine> ReadPowerShellDataLine(std::string_view line)
{
    constexpr std::string_view kStart = ",(";
    if (!line.starts_with(kStart)) return std::nullopt;
    line.remove_prefix(kStart.size());
    PowerShellDataLine read;
    std::size_t digits = 0;
    for (; digits < line.size() && digits < 10 && line[digits] >= '0' && line[digits] <= '9'; ++digits)
        read.listLine = read.listLine * 10 + (line[digits] - '0');
    // A number has one spelling: 0 and 12 pass, 012 does not.
    if (digits == 0 || (digits > 1 && line[0] == '0')) return std::nullopt;
    line.remove_prefix(digits);
    constexpr std::string_view kNull = "$null";
    while (line.starts_with(", ")) {
        line.remove_prefix(2);
        if (line.starts_with(kNull)) {
            // An element without a value, distinct from the empty string that '' gives.
            read.elements.emplace_back();
            line.remove_prefix(kNull.size());
            continue;
        }
        std::optional<std::string> value = TakeSingleQuoted(line);
        if (!value) return std::nullopt;
        read.elements.push_back(std::move(value));
    }
    if (line != ")") return std::nullopt;
    return read;
}

}  // namespace fuzz
