#pragma once

#include <vector>

#include "velmora/core/directory_limits.h"

namespace velmora {

// A list line that names a user an earlier line names already.
struct RepeatedUser {
    int line;
    int firstLine;  // the user's first line in the list
};

// What the writer met in the table on its way, so that nobody has to read
// the table a second time.
struct ScriptSummary {
    int users = 0;                             // the user blocks written
    // By their lines in the list (see ListLine):
    std::vector<int> blankLinesLeftOut;        // lines of nine empty cells, left out
    std::vector<int> linesWithoutDn;           // written lines that bind nothing: an empty distinguished name
    std::vector<int> linesWithoutName;         // written lines with an empty surname, which the directory refuses
    std::vector<ValueTooLong> valuesTooLong;   // in the written lines, in list order
    std::vector<RepeatedUser> repeatedUsers;   // in list order

    // The lines whose user the directory will refuse (no distinguished
    // name, an empty surname or a value too long), each once, in list order.
    std::vector<int> RefusedLines() const;
    // Every line of each user the list names on several lines, in list
    // order, the users by their first lines.
    std::vector<std::vector<int>> SameUserLines() const;
};

}  // namespace velmora
