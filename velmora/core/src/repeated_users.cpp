#include "repeated_users.h"

#include <algorithm>
#include <functional>
#include <span>
#include <string>
#include <utility>

#include "script_columns.h"
#include "velmora/core/user_identity.h"

namespace velmora {

namespace {

// Sorts `items` and gives `each` every run of two or more items of one key.
template <class Key, class Each>
void ForEachRepeat(std::span<std::pair<Key, int>> items, Each&& each)
{
    std::sort(items.begin(), items.end());
    for (std::size_t start = 0; start < items.size();) {
        std::size_t end = start + 1;
        while (end < items.size() && items[end].first == items[start].first) ++end;
        if (end - start > 1) each(items.subspan(start, end - start));
        start = end;
    }
}

}  // namespace

RepeatedUsers::RepeatedUsers(const UserTable& table)
{
    // Only a hash per row is kept, so that a large list costs little memory.
    std::vector<std::pair<std::size_t, int>> hashes;
    hashes.reserve(static_cast<std::size_t>(table.RowCount()));
    // A row with a name is never a blank one, which a style leaves out: the
    // name alone decides, without cutting the row's other cells.
    for (int row = 1; row < table.RowCount(); ++row) {
        const std::string_view dn = table.Cell(kDistinguishedName, row);
        if (!dn.empty()) hashes.emplace_back(UserIdentityHash(dn, table.Encoding()), row);
    }
    const auto key = [&](int row) { return UserIdentity(table.Cell(kDistinguishedName, row), table.Encoding()); };
    ForEachRepeat<std::size_t>(hashes, [&](std::span<std::pair<std::size_t, int>> sameHash) {
        // Names of one such hash are mostly other users (in a list of only
        // Cyrillic names, all are): the hashes of their keys tell them apart
        // without holding the keys.
        for (auto& [hash, row] : sameHash) hash = std::hash<std::string>{}(key(row));
        ForEachRepeat<std::size_t>(sameHash, [&](std::span<std::pair<std::size_t, int>> sameKeyHash) {
            std::vector<std::pair<std::string, int>> keyed;
            for (const auto& [hash, row] : sameKeyHash) keyed.emplace_back(key(row), row);
            ForEachRepeat<std::string>(keyed, [&](std::span<std::pair<std::string, int>> sameUser) {
                std::vector<int>& lines = groups_.emplace_back();
                for (const auto& [name, row] : sameUser) {  // in list order: equal keys sort by row
                    lines.push_back(ListLine(row));
                    groupOf_[row] = groups_.size() - 1;
                }
            });
        });
    });
}

}  // namespace velmora
