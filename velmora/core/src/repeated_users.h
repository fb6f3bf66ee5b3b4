#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

#include "velmora/core/user_table.h"

namespace velmora {

// The users a list names on more than one line, under whatever spelling of
// their distinguished name (UserIdentity), among the rows with a name.
class RepeatedUsers {
public:
    explicit RepeatedUsers(const UserTable& table);

    // Every list line of the user on `row`, in list order; null when the
    // list names that user once.
    const std::vector<int>* LinesOf(int row) const
    {
        if (groupOf_.empty()) return nullptr;  // the usual list
        const auto found = groupOf_.find(row);
        return found == groupOf_.end() ? nullptr : &groups_[found->second];
    }

private:
    std::vector<std::vector<int>> groups_;
    std::unordered_map<int, std::size_t> groupOf_;  // row, its group
};

}  // namespace velmora
