#include "velmora/core/script_summary.h"

#include <algorithm>
#include <map>
#include <utility>

namespace velmora {

std::vector<int> ScriptSummary::RefusedLines() const
{
    std::vector<int> lines = linesWithoutDn;
    lines.insert(lines.end(), linesWithoutName.begin(), linesWithoutName.end());
    for (const ValueTooLong& value : valuesTooLong) lines.push_back(value.line);
    std::ranges::sort(lines);
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    return lines;
}

std::vector<std::vector<int>> ScriptSummary::SameUserLines() const
{
    // Each repeat names its user's first line; the users come in the order
    // of their first repeats, which is not that of their first lines.
    std::map<int, std::vector<int>> byFirstLine;
    for (const RepeatedUser& user : repeatedUsers) {
        std::vector<int>& lines = byFirstLine[user.firstLine];
        if (lines.empty()) lines.push_back(user.firstLine);
        lines.push_back(user.line);
    }
    std::vector<std::vector<int>> linesOfUsers;
    for (auto& [firstLine, lines] : byFirstLine) linesOfUsers.push_back(std::move(lines));
    return linesOfUsers;
}

}  // namespace velmora
