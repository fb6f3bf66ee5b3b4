#pragma once

#include <optional>
#include <string>

#include "rtl/error.h"
#include "rtl/file_identity.h"
#include "velmora/core/user_table.h"

namespace velmora {

// The user table as "Einlesen" fills it and "Skript" writes it. It knows the
// list its rows came from, so that no script replaces that list, and it
// writes no script while it holds no user: an earlier, good script stays.
class ImportedUserList {
public:
    // A fresh table (two empty rows, the first fixed) that holds no list.
    const UserTable& Table() const { return table_; }

    // ImportUserList on `path`, which throws for a list that cannot be read,
    // is no text or breaks its encoding. Once the list's lines are the
    // table's rows, the table holds that list, also when its header then
    // cannot be fixed: that refusal comes back, as the window shows it. A
    // list that is refused, or empty, leaves the table and the list it holds
    // as they were.
    [[nodiscard]] std::optional<rtl::Error> Import(const std::string& path);

    // Writes the window's script for the table to `scriptPath`. Refuses
    // (ListWithoutUsers) while the table holds no list or the list no user
    // row, then (ScriptOverUserList) a path that names the list the
    // table holds or `listInCsv`; nothing is written then.
    void WriteScript(const std::string& scriptPath, const std::string& listInCsv) const;

private:
    // The list whose lines the rows are; its identity is nothing when the
    // file could not be told.
    struct Source {
        std::optional<rtl::FileIdentity> identity;
    };

    UserTable table_;
    std::optional<Source> source_;  // nothing while the table holds no list
};

}  // namespace velmora
