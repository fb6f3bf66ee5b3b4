#pragma once

#include <string>

namespace fuzz {

// Cuts `line` into fields with apptools::NextField until nothing is left and
// checks each cut: it consumes input, leaves a suffix of the line, and yields
// a field taken from the consumed text that starts with no blank; an
// unquoted field ends at the first separator, a quoted one at the first
// quote-semicolon.
void CheckTokenizer(const std::string& line, char separator);

}  // namespace fuzz
