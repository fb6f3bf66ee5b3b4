#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

// A script line as VBScript reads it: the text outside string literals,
// one piece before, between and after the literals, and each literal's value
// with its doubled quotes undone.
struct VbsLine {
    std::vector<std::string> outside;
    std::vector<std::string> literals;

    bool operator==(const VbsLine&) const = default;
};

// Splits `line` at its string literals; nothing when a literal is left open.
std::optional<VbsLine> LexVbsLine(std::string_view line);

}  // namespace fuzz
