/*
 * Checks how apptools::NextField cuts a line: CheckTokenizer calls it until nothing is left and
 * hands the line before and after each cut, with the field, to CheckCut, which derives the
 * consumed text from the two.
 */
#include "tokenizer_check.h"

#include <string_view>

#include "apptools/next_field.h"
#include "require.h"

namespace fuzz {

namespace {

void CheckCut(std::string_view before, std::string_view after, std::string_view field, char separator)
{
    Require(before.ends_with(after), "NextField leaves a suffix of the line");
    Require(after.size() < before.size(), "NextField consumes input");
    const std::string_view consumed = before.substr(0, before.size() - after.size());
    Require(consumed.find(field) != std::string_view::npos, "the field comes from the consumed text");
    Require(field.empty() || static_cast<unsigned char>(field.front()) > ' ', "the field starts with no blank");
    // The size check above leaves at least one consumed byte, so front() is valid here. For
    // "a;b";c the quote-semicolon stands at 4 and six bytes are consumed; the separator inside the
    // quotes ends nothing.
    if (consumed.front() == '"') {
        const std::size_t closing = consumed.find("\";", 1);
        Require(closing == std::string_view::npos || closing + 2 == consumed.size(),
                "a quoted field ends at its first quote-semicolon");
        Require(closing != std::string_view::npos || after.empty(), "an open quoted field takes the rest");
    } else {
        const std::size_t end = consumed.find(separator);
        Require(end == std::string_view::npos ? after.empty() : end + 1 == consumed.size(),
                "an unquoted field ends at the first separator");
    }
}

}  // namespace

void CheckTokenizer(const std::string& line, char separator)
{
    std::string rest = line;
    // Not empty, so that the last call fails its check if it leaves the field untouched, even for
    // an empty line.
    std::string field = "stale";
    for (std::size_t cuts = 0; !rest.empty(); ++cuts) {
        Require(cuts < line.size(), "NextField comes to the end of the line");
        const std::string before = rest;
        apptools::NextField(rest, separator, field);
        CheckCut(before, rest, field, separator);
    }
    apptools::NextField(rest, separator, field);
    Require(rest.empty() && field.empty(), "an empty line gives an empty field");
}

}  // namespace fuzz
