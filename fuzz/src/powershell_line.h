#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

// A data line of the PowerShell script read as PowerShell reads it:
// ",(LINE, ELEMENT, ...)" where each element is a single-quoted string
// (opened and closed by any of the quotes ' ‘ ’ ‚ ‛, two of them in a row
// inside it standing for the second) or $null. Gives the list line and the
// elements (nothing for $null); nothing when the line holds anything else,
// code included.
struct PowerShellDataLine {
    int listLine = 0;
    std::vector<std::optional<std::string>> elements;
};
std::optional<PowerShellDataLine> ReadPowerShellDataLine(std::string_view line);

}  // namespace fuzz
