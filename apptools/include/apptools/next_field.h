#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace apptools {

// Cuts the next field off the front of `line` and stores it, without
// surrounding blanks (characters up to the space) and without a closing
// double quote, in `field`. `line` keeps what follows the field's end.
//
// An unquoted field ends at `separator`. A field opening with a double quote
// ends at the first double quote followed by a semicolon (whatever the
// separator), or at a final double quote; without either it takes the rest of
// the line. Quotes inside a field stay; there is no doubled-quote escape.
void NextField(std::string& line, char separator, std::string& field);

// The same cut over a view, without copying: returns the field as a view into
// the text of `rest` and leaves `rest` viewing what follows it. Inline: a
// table of many thousand rows is cut field by field each time it is read.
std::string_view NextField(std::string_view& rest, char separator);

// Leaves `rest` viewing what follows its next `count` fields, cut as above.
void SkipFields(std::string_view& rest, char separator, int count);

namespace detail {

inline bool IsBlank(char c)
{
    return static_cast<unsigned char>(c) <= ' ';
}

// The length of a quoted field's raw text after its opening quote: up to and
// including the quote of the first quote-semicolon; without one, the rest of
// the line (which covers both a final closing quote and an unterminated field).
std::size_t QuotedFieldLength(std::string_view rest);

// Where the raw text of the field starting at `begin` ends: one character
// before the next field's start, or `end`.
inline const char* FieldEnd(const char* begin, const char* end, char separator)
{
    if (begin == end) return end;
    if (*begin == '"') return begin + 1 + QuotedFieldLength({begin + 1, static_cast<std::size_t>(end - begin - 1)});
    const void* found = std::memchr(begin, separator, static_cast<std::size_t>(end - begin));
    return found ? static_cast<const char*>(found) : end;
}

}  // namespace detail

inline std::string_view NextField(std::string_view& rest, char separator)
{
    const char* begin = rest.data();
    const char* const end = begin + rest.size();
    const char* cut = detail::FieldEnd(begin, end, separator);
    const char* const next = cut == end ? end : cut + 1;
    if (begin != cut && *begin == '"') ++begin;
    while (begin != cut && detail::IsBlank(*begin)) ++begin;
    while (cut != begin && detail::IsBlank(cut[-1])) --cut;
    if (cut != begin && cut[-1] == '"') --cut;
    rest = {next, static_cast<std::size_t>(end - next)};
    return {begin, static_cast<std::size_t>(cut - begin)};
}

}  // namespace apptools
