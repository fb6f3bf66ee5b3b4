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

void NextField(std::string& line, char separator, std::string& field)
{
    std::string_view rest = line;
    std::size_t cut = 0;  // length of the field's raw text; one more character is skipped after it
    if (!rest.empty() && rest.front() == '"') {
        rest.remove_prefix(1);
        cut = QuotedFieldLength(rest);
    } else {
        cut = std::min(rest.find(separator), rest.size());
    }

    std::string_view text = TrimBlanks(rest.substr(0, cut));
    if (!text.empty() && text.back() == '"') text.remove_suffix(1);
    field.assign(text);

    const std::size_t consumed = (line.size() - rest.size()) + std::min(cut + 1, rest.size());
    line.erase(0, consumed);
}

}  // namespace apptools
