#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "script_columns.h"
#include "velmora/core/user_table.h"

namespace velmora {

// The users a list names on more than one line, under whatever spelling of
// their distinguished name (UserIdentity), among the rows with a name: a
// user list's column 8, or the column `dnColumn` of another list. Rows
// are added in list order: all at once before a script that must know a
// repeated user at its first line, or one by one as a writer that needs to
// know only at the later lines meets them.
class RepeatedUsers {
public:
    explicit RepeatedUsers(const UserTable& table, int dnColumn = kDistinguishedName);

    // Adds `row`, whose distinguished name `dn` is not empty, after the rows
    // before it. Gives the list line of the user's first row when an earlier
    // row names the same user, else 0.
    int Add(int row, std::string_view dn);
    // Adds every row of the table that has a name.
    void AddAll();

    // Every list line of the user on `row` among the rows added, in list
    // order; null when they name that user once.
    const std::vector<int>* LinesOf(int row) const
    {
        if (groupOf_.empty()) return nullptr;  // the usual list
        const auto found = groupOf_.find(row);
        return found == groupOf_.end() ? nullptr : &groups_[found->second];
    }

private:
    // A row added first for its user; row 0 (the header) marks a free slot.
    struct Slot {
        std::uint32_t row = 0;
        std::uint32_t hashTag = 0;  // the bits of its name's hash that the slot's place leaves out
    };

    bool SameUser(int firstRow, std::string_view dn) const;

    const UserTable& table_;
    const int dnColumn_;
    // Open addressing by UserIdentityHash.
    std::vector<Slot> slots_;
    std::vector<std::vector<int>> groups_;
    std::unordered_map<int, std::size_t> groupOf_;  // row, its group
};

}  // namespace velmora
