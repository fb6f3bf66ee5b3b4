#pragma once
// What the PowerShell tests share: user lists made from values, a run's
// output taken apart, and the fixture that converts a list with
// --powershell and runs the script against the tests' directory server.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "powershell_process.h"
#include "script_directory.h"
#include "test_support/files.h"

namespace powershell_testing {

inline constexpr const char* kHeader = "Name;Vorname;Titel;Abteilung;Telefon;Mobil;Fax;Bemerkung;DN";
inline constexpr const char* kPreviousValues = "Vorherige Werte: ";

// A list line of the seven values (in the list's column order), no remark,
// and the DN.
std::string ListLine(const std::vector<std::string>& seven, const std::string& dn);
// What the directory holds after the seven values of a list line are written.
UserValues Expected(const std::vector<std::string>& seven);
// A UTF-8 list: the header, then `lines`.
std::string Utf8List(const std::vector<std::string>& lines);

// The lines of a run's output, without their line ends.
std::vector<std::string> Lines(const std::string& output);
std::string LastLine(const std::string& output);
// The lines that name list line `line`.
std::vector<std::string> LinesOf(const std::string& output, int line);
// The previous-values list a run names.
std::string PreviousList(const std::string& output);
// The rows of a previous-values list, without its header.
std::vector<std::string> PreviousRows(const std::string& path);

// The users of a list with each kind of row a run meets.
struct MixedUsers {
    std::string changed;  // sn "Alt", title "alt": the list adds givenName "Anna" and sets title "neu"
    std::string same;     // the list gives its values
    std::string twice;    // named a second time under another spelling of its DN
    std::string denied;   // its department the service account may not write
    std::string tooLong;  // the list gives it a department longer than the directory takes
};

class PowerShellRun : public testing::Test {
protected:
    void SetUp() override;

    // Writes `list` (its bytes) and converts it with --powershell; the
    // converter must take it.
    void Convert(const std::string& list);
    // Converts the previous-values record `record` with --powershell into the
    // script that goes back, which becomes the script Run() runs; the
    // converter must take it.
    void ConvertRecord(const std::string& record, const std::string& script);
    // Adds the MixedUsers to the directory and converts their list, in which
    // line 4 names a user the directory lacks: one change, one unchanged
    // user, four refused rows.
    MixedUsers ConvertMixedList();
    // Adds a user for each name, titled "alt", and converts a list that
    // titles each "neu" (lines 2, 3, ...); returns their DNs in that order.
    std::vector<std::string> ConvertNewTitles(const std::vector<std::string>& names);
    // Runs `script` as an administrator on Linux does: with the service
    // account's ticket and -Server, then `arguments` (PowerShell text), with
    // `environment` added for them.
    ProcessRun RunScript(const std::string& script, const std::vector<std::string>& arguments = {},
                         const std::vector<std::string>& environment = {}) const;
    ProcessRun Run(const std::vector<std::string>& arguments = {}) const { return RunScript(script_, arguments); }
    // Starts the script as an administrator at a console does, with the
    // service account's ticket and -Server, then `arguments`: PowerShell
    // asks (-Confirm) on its standard input.
    ChildProcess StartScript(const std::vector<std::string>& arguments) const;
    // The same with the ticket cache `tickets` (KRB5CCNAME).
    ChildProcess StartScript(const std::vector<std::string>& arguments, const std::string& tickets) const;

    test_support::TempDir dir_;
    std::string list_ = dir_.Path("benutzer.csv");
    std::string script_ = dir_.Path("velmora.ps1");
    std::optional<ScriptDirectory> directory_;
};

}  // namespace powershell_testing
