#include "apptools/next_field.h"

#include <algorithm>
#include <string_view>

namespace apptools {

namespace {

bool IsBlank(char c)
{
    return static_cast<unsigned char>(c) <= ' ';
}

std::string_view TrimBlanks(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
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
    std::string_view text = rest;
    std::size_t cut = 0;  // length of the field's raw text; one more character is skipped after it
    if (!text.empty() && text.front() == '"') {
        text.remove_prefix(1);
        cut = QuotedFieldLength(text);
    } else {
        cut = std::min(text.find(separator), text.size());
    }

    std::string_view field = TrimBlanks(text.substr(0, cut));
    if (!field.empty() && field.back() == '"') field.remove_suffix(1);
    rest = text.substr(std::min(cut + 1, text.size()));
    return field;
}

void NextField(std::string& line, char separator, std::string& field)
{
    std::string_view rest = line;
    field.assign(NextField(rest, separator));
    line.erase(0, line.size() - rest.size());
}

}  // namespace apptools
