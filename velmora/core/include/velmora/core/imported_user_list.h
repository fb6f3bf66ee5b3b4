#pragma once

#include <optional>
#include <string>

#include "rtl/error.h"
#include "rtl/file_identity.h"
#include "velmora/core/table_marks.h"
#include "velmora/core/update_script_writer.h"
#include "velmora/core/user_table.h"

namespace velmora {

// The script "Skript" wrote, and what it met in the table.
struct WrittenScript {
    ScriptStyle style;
    ScriptSummary summary;
};

// The user table as "Einlesen" fills it and "Skript" writes it. It knows the
// list its rows came from, so that no script replaces that list, and it
// writes no script while it holds no user: an earlier, good script stays.
class ImportedUserList {
public:
    // A fresh table (two empty rows, the first fixed) that holds no list.
    const UserTable& Table() const { return table_; }

    // ImportUserList on `path`, which throws for a list that cannot be read,
    // is no text or breaks its encoding, and for a record of previous values
    // (RecordIsNoUserList), which is no user list; such a file changes
    // nothing. Once
    // the list's lines are the table's rows, the table holds that list.
    // Gives ListWithoutUsers(path) for a list without a user row: for an
    // empty one, which leaves the table and the list it holds as they were,
    // and for a header line alone, which the table holds as an ordinary row
    // (it cannot be fixed as the header of nothing).
    [[nodiscard]] std::optional<rtl::Error> Import(const std::string& path);

    // Writes the script for the table to `scriptPath`: the PowerShell script
    // for a path ending in .ps1, the window's VBScript otherwise
    // (WindowScriptStyle). Refuses (ListWithoutUsers) while the table holds
    // no list or the list no user of that script, then (ScriptOverUserList)
    // a path that names the list the table holds or `listInCsv`; nothing is
    // written then.
    WrittenScript WriteScript(const std::string& scriptPath, const std::string& listInCsv) const;

    // What the window marks in the table; nothing while it holds no list
    // with a user. Reads the table only, so it may run beside the window's
    // reads, not beside an import.
    TableMarks Marks() const;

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
