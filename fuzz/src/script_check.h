#pragma once

#include <memory>
#include <string_view>

#include "velmora/core/script_style.h"
#include "velmora/core/user_table.h"

namespace fuzz {

// Checks the update scripts written for one table against its cells; what
// the checks learn of the table alone (which rows name one user) is learnt
// once, for every style.
class ScriptOracle {
public:
    explicit ScriptOracle(const velmora::UserTable& table);
    ScriptOracle(const ScriptOracle&) = delete;
    ScriptOracle& operator=(const ScriptOracle&) = delete;
    ~ScriptOracle();

    // Checks that `script` is the update script for the table in `style`:
    // the constant line and then eleven lines for each row after the header,
    // every one ending in CR LF and, read as VBScript, holding exactly the
    // template's text outside its string expressions and the row's cells
    // inside them. From UTF-8 cells, a character the ANSI code page lacks is a
    // ChrW, any other is its byte. The script that carries on past errors
    // guards every step of a user and ends the user's block with its list line
    // and distinguished name; its head (up to "On Error Resume Next" and a
    // blank line) and its tail are the same for every table (what they do,
    // the engine tests judge). The script that changes only what differs has,
    // between a head and a tail the same for every table, one line per row
    // that is not blank: the call of its Sub with the row's list line,
    // distinguished name, bind path and seven values. Both unattended scripts
    // report a user named on several lines on each of them instead, and the
    // only-changes script a user with a value too long. The PowerShell
    // script's users, read as PowerShell reads them (ReadPowerShellUsers),
    // are a data line for each row that is not blank, with its list line, DN
    // and seven values in UTF-8.
    void Check(std::string_view script, velmora::ScriptStyle style);

private:
    struct Checks;
    std::unique_ptr<Checks> checks_;
};

// Whether all nine cells of a row are empty: a row that the unattended
// scripts leave out.
bool IsBlank(const velmora::UserTable::RowCells& cells);

}  // namespace fuzz
