#pragma once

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
// the text of `rest` and leaves `rest` viewing what follows it.
std::string_view NextField(std::string_view& rest, char separator);

// Leaves `rest` viewing what follows its next `count` fields, cut as above.
void SkipFields(std::string_view& rest, char separator, int count);

}  // namespace apptools
