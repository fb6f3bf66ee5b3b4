#include "repeated_users.h"

#include "velmora/core/user_identity.h"

namespace velmora {

RepeatedUsers::RepeatedUsers(const UserTable& table, int dnColumn)
    // Two thirds full at most: short runs of taken slots, little memory.
    : table_(table), dnColumn_(dnColumn), slots_(static_cast<std::size_t>(table.RowCount()) * 3 / 2 + 1)
{
}

int RepeatedUsers::Add(int row, std::string_view dn)
{
    const std::size_t hash = UserIdentityHash(dn, table_.Encoding());
    const auto tag = static_cast<std::uint32_t>(static_cast<std::uint64_t>(hash) >> 32);
    for (std::size_t at = hash % slots_.size();; at = at + 1 == slots_.size() ? 0 : at + 1) {
        Slot& slot = slots_[at];
        if (slot.row == 0) {
            slot = {static_cast<std::uint32_t>(row), tag};
            return 0;
        }
        const auto firstRow = static_cast<int>(slot.row);
        // Names of one hash are mostly one user's; their keys tell.
        if (slot.hashTag != tag || !SameUser(firstRow, dn)) continue;
        const auto [group, added] = groupOf_.try_emplace(firstRow, groups_.size());
        if (added) groups_.push_back({ListLine(firstRow)});
        groups_[group->second].push_back(ListLine(row));
        groupOf_[row] = group->second;
        return ListLine(firstRow);
    }
}

void RepeatedUsers::AddAll()
{
    // A row with a name is never a blank one, which a style leaves out: the
    // name alone decides, without cutting the row's other cells.
    for (int row = 1; row < table_.RowCount(); ++row)
        if (const std::string_view dn = table_.Cell(dnColumn_, row); !dn.empty()) Add(row, dn);
}

bool RepeatedUsers::SameUser(int firstRow, std::string_view dn) const
{
    return UserIdentity(table_.Cell(dnColumn_, firstRow), table_.Encoding()) ==
           UserIdentity(dn, table_.Encoding());
}

}  // namespace velmora
