#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "velmora/core/script_style.h"
#include "velmora/core/user_table.h"

namespace fuzz {

// Checks the way back made from a table read as a record of previous values:
// a header DN;Attribut;Vorher;Geschrieben, then a line for each changed
// attribute, a user's lines one after the other with the same DN.
class WayBackOracle {
public:
    explicit WayBackOracle(const velmora::UserTable& table);
    WayBackOracle(const WayBackOracle&) = delete;
    WayBackOracle& operator=(const WayBackOracle&) = delete;

    // Whether the table's header is a record's: its first four cells.
    static bool IsRecord(const velmora::UserTable& table);

    // What reading the record must refuse it with: its first line that has
    // a cell beyond the fourth, no DN, no attribute, an attribute that is
    // none of the seven, or an attribute its user has on an earlier line
    // ("Zeile 5: kein DN"); empty when it is taken.
    const std::string& Refusal() const { return refusal_; }
    // The users of a record taken.
    std::size_t Users() const { return users_.size(); }

    // Checks that `script` is the way back in `style` for a record taken.
    // The only-changes script: its head and tail, and for each user the call
    // RestoreUser LINE, "DN", "LDAP://DN", Array(T1..T7), Array(E1..E7), with
    // Null for an attribute without a line, or, as for a list, the report of
    // a user the record names again or of a value to put back that is too
    // long. The PowerShell script: its users read as PowerShell reads them
    // (ReadPowerShellUsers), for each user the data line with the line, the
    // DN, the seven values to put back and the seven the directory must
    // still hold, each `- for an attribute without a line.
    void Check(std::string_view script, velmora::ScriptStyle style);

private:
    struct Value {
        std::string_view target;
        std::string_view expected;
        int line;
    };
    struct User {
        int line;
        std::string_view dn;
        std::array<std::optional<Value>, 7> values;
    };

    void Read();
    // The reason the only-changes script reports `user`, whose user the
    // record names at `sameUser` (every first line), instead of going back,
    // in UTF-8, and whether it counts as a failure there; empty when it goes
    // back.
    std::string ReasonToReport(const User& user, const std::vector<int>& sameUser, bool& counts) const;
    void CheckOnlyChanges(std::string_view script);
    void CheckPowerShell(std::string_view script);

    const velmora::UserTable& table_;
    std::string refusal_;
    std::vector<User> users_;
};

}  // namespace fuzz
