/*
 * Finds field ends and steps over them; the string form cuts through the view form, so both agree.
 */
#include "apptools/next_field.h"

namespace apptools {

std::size_t detail::QuotedFieldLength(std::string_view rest)
{
    const std::size_t closing = rest.find("\";");
    return closing == std::string_view::npos ? rest.size() : closing + 1;
}

void SkipFields(std::string_view& rest, char separator, int count)
{
    const char* begin = rest.data();
    const char* const end = begin + rest.size();
    for (int i = 0; i < count && begin != end; ++i) {
        const char* const cut = detail::FieldEnd(begin, end, separator);
        begin = cut == end ? end : cut + 1;
    }
    rest = {begin, static_cast<std::size_t>(end - begin)};
}

void NextField(std::string& line, char separator, std::string& field)
{
    std::string_view rest = line;
    // The returned view points into `line`, so it must be copied before the erase.
    field.assign(NextField(rest, separator));
    // The size difference is the consumed prefix, separator included.
    line.erase(0, line.size() - rest.size());
}

}  // namespace apptools
