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

}  // namespace

std::string_view NextField(std::string_view& rest, char separator)
{
    // Over pointers: a table of many thousand rows is cut field by field
    // each time it is read.
    const char* begin = rest.data();
    const char* const end = begin + rest.size();
    const char* cut = end;  // the end of the field's raw text; one more character is skipped after it
    if (begin != end && *begin == '"') {
        ++begin;
        cut = begin + QuotedFieldLength({begin, static_cast<std::size_t>(end - begin)});
    } else if (begin != end) {
        if (const void* found = std::memchr(begin, separator, static_cast<std::size_t>(end - begin)))
            cut = static_cast<const char*>(found);
    }
    const char* const next = cut == end ? end : cut + 1;
    while (begin != cut && IsBlank(*begin)) ++begin;
    while (cut != begin && IsBlank(cut[-1])) --cut;
    if (cut != begin && cut[-1] == '"') --cut;
    rest = {next, static_cast<std::size_t>(end - next)};
    return {begin, static_cast<std::size_t>(cut - begin)};
}

void NextField(std::string& line, char separator, std::string& field)
{
    std::string_view rest = line;
    field.assign(NextField(rest, separator));
    line.erase(0, line.size() - rest.size());
}

}  // namespace apptools
