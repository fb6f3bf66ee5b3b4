#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

// One piece of a VBScript string expression: a literal's bytes (its doubled
// quotes undone), or the code unit of a ChrW.
struct VbsPiece {
    bool isCode = false;
    std::string literal;
    unsigned code = 0;

    bool operator==(const VbsPiece&) const = default;
};

// A string expression: literals and ChrW joined by " & ".
using VbsString = std::vector<VbsPiece>;

// A script line as VBScript reads it: the text outside string expressions,
// one piece before, between and after them, and the expressions.
struct VbsLine {
    std::vector<std::string> outside;
    std::vector<VbsString> strings;

    bool operator==(const VbsLine&) const = default;
};

// Splits `line` at its string expressions; nothing when a literal is left
// open or a ChrW is malformed.
std::optional<VbsLine> LexVbsLine(std::string_view line);

}  // namespace fuzz
