#include "apptools/next_field.h"

#include <cstring>
#include <string_view>

namespace apptools {

namespace {

bool IsBlank(char c)
{
    return static_cast<unsigned char>(c) <= ' ';
}

// The length of a quoted field's raw text after its opening quote: up to and
// including the quote of the first quote-semicolon; without one, the rest of
// the line (which covers both a final closing quote and an unterminated field).
std::size_t QuotedFieldLength(std::string_view rest)
{
    const std::size_t closing = rest.find("\";");
    return closing == std::string_view::npos ? rest.size() : closing + 1;
}

// Where the raw text of the field starting at `begin` ends: one character
// before the next field's start, or `end`.
const char* FieldEnd(const char* begin, const char* end, char separator)
{
    if (begin == end) return end;
    if (*begin == '"') return begin + 1 + QuotedFieldLength({begin + 1, static_cast<std::size_t>(end - begin - 1)});
    const void* found = std::memchr(begin, separator, static_cast<std::size_t>(end - begin));
    return found ? static_cast<const char*>(found) : end;
}

}  // namespace

std::string_view NextField(std::string_view& rest, char separator)
{
    // Over pointers: a table of many thousand rows is cut field by field
    // each time it is read.
    const char* begin = rest.data();
    const char* const end = begin + rest.size();
    const char* cut = FieldEnd(begin, end, separator);
    const char* const next = cut == end ? end : cut + 1;
    if (begin != cut && *begin == '"') ++begin;
    while (begin != cut && IsBlank(*begin)) ++begin;
    while (cut != begin && IsBlank(cut[-1])) --cut;
    if (cut != begin && cut[-1] == '"') --cut;
    rest = {next, static_cast<std::size_t>(end - next)};
    return {begin, static_cast<std::size_t>(cut - begin)};
}

void SkipFields(std::string_view& rest, char separator, int count)
{
    const char* begin = rest.data();
    const char* const end = begin + rest.size();
    for (int i = 0; i < count && begin != end; ++i) {
        const char* const cut = FieldEnd(begin, end, separator);
        begin = cut == end ? end : cut + 1;
    }
    rest = {begin, static_cast<std::size_t>(end - begin)};
}

void NextField(std::string& line, char separator, std::string& field)
{
    std::string_view rest = line;
    field.assign(NextField(rest, separator));
    line.erase(0, line.size() - rest.size());
}

}  // namespace apptools
