#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "rtl/file_identity.h"
#include "rtl/text_reader.h"
#include "velmora/core/script_style.h"
#include "velmora/core/script_summary.h"
#include "velmora/core/table_marks.h"
#include "velmora/core/user_table.h"

namespace velmora {

// The import of a user list, the one way every program reads one: the
// window's "Einlesen", velmora-cli, the benchmarks, the demo, the fuzzers
// and the tests. Its steps, in this order:
//  1. the list is found (FindUserList): a path with no file is no list;
//  2. it is read (rtl::ReadText): a file that cannot be read, is no text or
//     breaks its encoding is refused by an exception, and nothing changes;
//  3. a record of previous values (previous_values.h) is told apart: it is
//     no user list; its lines go to a table of their own, for the way back,
//     and the user table stays as it was;
//  4. a Ctrl+Z that ended the list before the file's end is noted;
//  5. a list without a user row is told apart: an empty one leaves the
//     table as it was, a header alone becomes its only row;
//  6. else the list's lines are the table's rows, the header fixed.
// What the import found is a value (ListImport); what to say of it is the
// caller's.

// The user list a path names, found.
struct UserListFile {
    std::string path;  // as it was given: messages name the file so
    // What tells the file from others; nothing when it could not be told.
    std::optional<rtl::FileIdentity> identity;
};

// The file under `path`; nothing when there is none (nothing there, or a
// folder), which UserListNotFound(path) names.
std::optional<UserListFile> FindUserList(const std::string& path);

// What an import found in a list.
enum class ListContent {
    kPreviousValues,  // a record of previous values, no user list
    kNoUserRow,       // nothing (an empty list, or only a Ctrl+Z), or a header alone
    kUserRows,        // a header and at least one row below it
};

struct ListImport {
    ListContent content = ListContent::kNoUserRow;
    // The line of a Ctrl+Z that ended the list before the file's end: what
    // stands after it is not read. 0 when none did.
    std::size_t endMarkLine = 0;
    // The record's lines, for the script that goes back by it; only with
    // kPreviousValues.
    std::unique_ptr<const UserTable> record;
};

// The script "Skript" wrote, and what it met in the table.
struct WrittenScript {
    ScriptStyle style;
    ScriptSummary summary;
};

// The user table as an import fills it and "Skript" writes it. It knows the
// list its rows came from, so that no script replaces that list, and it
// writes no script while it holds no user: an earlier, good script stays.
class ImportedUserList {
public:
    // A fresh table (two empty rows, the first fixed) that holds no list.
    const UserTable& Table() const { return table_; }

    // Imports `list` by the steps above. Throws rtl::IoError, naming the file
    // as its path gives it, when it cannot be read, and rtl::Error when it is
    // no text or breaks its encoding.
    ListImport Import(const UserListFile& list);
    // The same for a list already read (rtl::ReadText, rtl::DecodeText),
    // from step 3 on; it is no file that a script could replace.
    ListImport Import(rtl::Text text);

    // Whether the table holds a list, and in it a user of the script of
    // `style`: the one test of a list without users, before any script.
    bool HoldsUsers(ScriptStyle style) const;

    // Writes the script for the table to `scriptPath`: the PowerShell script
    // for a path ending in .ps1, the window's VBScript otherwise
    // (WindowScriptStyle). Refuses (ListWithoutUsers) unless it HoldsUsers
    // of that script, then (ScriptOverUserList) a path that names the list
    // the table holds or `listInCsv`; nothing is written then.
    WrittenScript WriteScript(const std::string& scriptPath, const std::string& listInCsv) const;

    // What the window marks in the table; nothing while it holds no list
    // with a user. Reads the table only, so it may run beside the window's
    // reads, not beside an import.
    TableMarks Marks() const;

private:
    // The list whose lines the rows are.
    struct Source {
        std::optional<rtl::FileIdentity> identity;
    };

    ListImport Take(rtl::Text text, const std::optional<rtl::FileIdentity>& identity);

    UserTable table_;
    std::optional<Source> source_;  // nothing while the table holds no list
};

// The import for a program that needs a list's users (the benchmarks, the
// demo, tests): refuses, in the window's words, a path with no file
// (UserListNotFound), a record of previous values (RecordIsNoUserList) and a
// list without a user row (ListWithoutUsers).
void ImportUsers(const std::string& path, ImportedUserList& list);

}  // namespace velmora
