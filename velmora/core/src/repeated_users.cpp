#include "repeated_users.h"

#include <algorithm>
#include <functional>
#include <string>
#include <utility>

#include "script_columns.h"
#include "velmora/core/user_identity.h"

namespace velmora {

RepeatedUsers::RepeatedUsers(const UserTable& table)
{
    // Only a hash per row is kept, so that a large list costs little memory;
    // rows of equal hash are compared by their keys.
    const auto identity = [&](int row) { return UserIdentity(table.Cell(kDistinguishedName, row), table.Encoding()); };
    std::vector<std::pair<std::size_t, int>> hashes;
    hashes.reserve(static_cast<std::size_t>(table.RowCount()));
    // A row with a name is never a blank one, which a style leaves out: the
    // name alone decides, without cutting the row's other cells.
    for (int row = 1; row < table.RowCount(); ++row) {
        if (table.Cell(kDistinguishedName, row).empty()) continue;
        hashes.emplace_back(std::hash<std::string>{}(identity(row)), row);
    }
    std::sort(hashes.begin(), hashes.end());
    for (std::size_t start = 0; start < hashes.size();) {
        std::size_t end = start + 1;
        while (end < hashes.size() && hashes[end].first == hashes[start].first) ++end;
        if (end - start > 1) {
            std::vector<std::pair<std::string, int>> keyed;
            for (std::size_t i = start; i < end; ++i) keyed.emplace_back(identity(hashes[i].second), hashes[i].second);
            std::sort(keyed.begin(), keyed.end());
            for (std::size_t first = 0; first < keyed.size();) {
                std::size_t last = first + 1;
                while (last < keyed.size() && keyed[last].first == keyed[first].first) ++last;
                if (last - first > 1) {
                    std::vector<int>& lines = groups_.emplace_back();
                    for (std::size_t i = first; i < last; ++i) {
                        lines.push_back(ListLine(keyed[i].second));
                        groupOf_[keyed[i].second] = groups_.size() - 1;
                    }
                }
                first = last;
            }
        }
        start = end;
    }
}

}  // namespace velmora
