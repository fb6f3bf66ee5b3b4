// converter_fuzzer: the input is a user list in any encoding. velmora-cli
// runs on it as administrators call it, in a folder of its own (in memory
// when TMPDIR names a tmpfs, as run-fuzz.sh sets it): once with a script path
// of its own over an earlier script, in either style (with or without
// --weiter-bei-fehlern), and once with the list itself, under another name,
// as the script. It checks that the list is never changed, that a run
// succeeds exactly when the list imports with users, that it then writes
// byte for byte the script built in memory from that import and otherwise
// leaves the earlier one, that nothing else is left in the folder, and that
// the rows without a distinguished name are the ones reported. A record of
// previous values is refused by those styles and goes back with
// --nur-aenderungen or --powershell, the way back written byte for byte as
// built in memory, or refused as reading it in memory refuses it.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "require.h"
#include "script_check.h"
#include "rtl/command_line.h"
#include "rtl/error.h"
#include "rtl/text_reader.h"
#include "rtl/text_writer.h"
#include "test_support/files.h"
#include "velmora/cli/converter.h"
#include "velmora/core/imported_user_list.h"
#include "velmora/core/previous_values.h"
#include "velmora/core/update_script_writer.h"
#include "velmora/core/user_table.h"
#include "way_back_check.h"

namespace {

using fuzz::Require;

constexpr std::string_view kEarlierScript = "' earlier script\r\n";

std::size_t FilesIn(const std::string& folder)
{
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(test_support::FsPath(folder)))
        ++files;
    return files;
}

// What the import makes of `list` in memory, into `imported`; nothing when
// it refuses it (no text, a broken encoding).
std::optional<velmora::ListImport> ImportInMemory(std::string_view list, velmora::ImportedUserList& imported)
{
    try {
        return imported.Import(rtl::DecodeText(list, "benutzer.csv"));
    } catch (const rtl::Error&) {
        return std::nullopt;
    }
}

// The script for `table` in `style`, built in memory.
std::string ScriptInMemory(const velmora::UserTable& table, velmora::ScriptStyle style)
{
    std::string script;
    rtl::TextWriter writer(script);
    velmora::WriteUpdateScript(table, writer, style);
    writer.Close();
    return script;
}

// The list lines (the header is line 1) of the rows that are users in
// `style`: every row of the window's script; the script that carries on
// leaves out rows whose nine cells are all empty.
std::vector<int> UserLines(const velmora::UserTable& table, velmora::ScriptStyle style)
{
    std::vector<int> lines;
    for (int row = 1; row < table.RowCount(); ++row) {
        if (!fuzz::IsBlank(table.Row(row)) || style == velmora::ScriptStyle::kStopAtFirstError)
            lines.push_back(row + 1);
    }
    return lines;
}

// Standard error of a written script names the users without a DN in order,
// the first twenty of them, then how many more there are, among its lines
// about other faults.
void CheckDnReport(const std::string& report, const velmora::UserTable& table, const std::vector<int>& users)
{
    std::vector<int> expected;
    for (const int line : users)
        if (table.Cell(8, line - 1).empty()) expected.push_back(line);
    std::string wanted;
    for (std::size_t i = 0; i < expected.size() && i < 20; ++i)
        wanted += "Zeile " + std::to_string(expected[i]) + ": kein DN\n";
    std::string named;
    for (std::size_t start = 0, end; (end = report.find('\n', start)) != std::string::npos; start = end + 1)
        if (const std::string_view line(report.data() + start, end - start); line.ends_with(": kein DN"))
            named += std::string(line) + "\n";
    Require(named == wanted, "the first rows without a DN are named in order");
    const std::size_t more = expected.size() > 20 ? expected.size() - 20 : 0;
    const std::string countLine =
        "und " + std::to_string(more) + (more == 1 ? " weitere Zeile ohne DN\n" : " weitere Zeilen ohne DN\n");
    Require((report.find(countLine) != std::string::npos) == (more > 0), "the rows without a DN beyond twenty are counted");
}

// The converter on a record of previous values with the switch of a style
// that goes back (the PowerShell script beside the earlier one): the way
// back built in memory exactly when the record is taken with users, else
// exit 1 with its refusal, the earlier script kept and no other file left.
void CheckWayBack(const velmora::UserTable& table, const std::string& recordPath, const std::string& scriptPath,
                  const std::string& powerShellPath, bool powerShell)
{
    const std::string& wayBackPath = powerShell ? powerShellPath : scriptPath;
    const velmora::ScriptStyle style = powerShell ? velmora::ScriptStyle::kPowerShell : velmora::ScriptStyle::kOnlyChanges;
    const velmora::ConverterResult result = velmora::RunConverter(rtl::CommandLine(
        {"velmora-cli", powerShell ? "--powershell" : "--nur-aenderungen", recordPath, wayBackPath}));
    const fuzz::WayBackOracle oracle(table);
    if (oracle.Refusal().empty() && oracle.Users() > 0) {
        Require(result.exitCode == 0, "a record taken with users gives its way back");
        std::string inMemory;
        rtl::TextWriter writer(inMemory);
        velmora::WriteWayBackScript(velmora::ReadPreviousValues(table), writer, style);
        writer.Close();
        Require(test_support::ReadBytes(wayBackPath) == inMemory, "the way back written is the one built in memory");
        if (powerShell) std::filesystem::remove(test_support::FsPath(wayBackPath));
        return;
    }
    Require(result.exitCode == 1, "a record refused, or without users, fails with 1");
    Require(result.error.ends_with(oracle.Refusal().empty() ? "Die Benutzerliste enth\xc3\xa4lt keine Benutzer.\n"
                                                            : oracle.Refusal() + "\n"),
            "a refused record is named by its line");
    Require(test_support::ReadBytes(scriptPath) == kEarlierScript, "a refused record leaves the earlier script");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const test_support::TempDir folder;
    const std::string_view list(reinterpret_cast<const char*>(data), size);
    const std::string listPath = folder.Path("benutzer.csv");
    const std::string scriptPath = folder.Path("velmora.vbs");
    test_support::WriteBytes(listPath, list);
    test_support::WriteBytes(scriptPath, kEarlierScript);

    // The style taken from the input, so that a saved input repeats its run.
    const bool carriesOn = size % 2 == 1;
    const velmora::ScriptStyle style =
        carriesOn ? velmora::ScriptStyle::kContinueOnError : velmora::ScriptStyle::kStopAtFirstError;
    std::vector<std::string> parameters = {"velmora-cli", listPath, scriptPath};
    if (carriesOn) parameters.insert(parameters.begin() + 1, "--weiter-bei-fehlern");

    const velmora::ConverterResult result = velmora::RunConverter(rtl::CommandLine(std::move(parameters)));
    Require(test_support::ReadBytes(listPath) == list, "the list is never changed");
    const std::string script = test_support::ReadBytes(scriptPath);
    velmora::ImportedUserList imported;
    const std::optional<velmora::ListImport> import = ImportInMemory(list, imported);
    // The lines of a record go to a table of their own.
    const velmora::UserTable& table = import && import->record ? *import->record : imported.Table();
    const bool record = import && fuzz::WayBackOracle::IsRecord(table);
    const bool userRows = import && import->content == velmora::ListContent::kUserRows;
    const std::vector<int> users = userRows && !record ? UserLines(table, style) : std::vector<int>{};
    Require((result.exitCode == 0) == !users.empty(), "a run succeeds exactly when the list gives users");
    if (record) {
        Require(result.exitCode == 2 &&
                    result.error == "Eine Liste der vorherigen Werte wird nur mit --nur-aenderungen oder --powershell "
                                    "zum Skript, das zur\xc3\xbc" "cknimmt: " + listPath + "\n",
                "a record is refused by the scripts that do not go back");
        Require(script == kEarlierScript, "a refused record leaves the earlier script");
        CheckWayBack(table, listPath, scriptPath, folder.Path("zurueck.ps1"), size % 4 >= 2);
    } else if (!users.empty()) {
        Require(script == ScriptInMemory(table, style), "the written script is the one built in memory");
        CheckDnReport(result.error, table, users);
    } else {
        Require(result.exitCode == 1, "a list that exists fails with 1 at most");
        Require(script == kEarlierScript, "a failed run leaves the earlier script");
    }
    Require(FilesIn(folder.Root()) == 2, "no temporary file is left behind");

    // The list as the script, under another name for the same file.
    const std::string names[] = {listPath, folder.Root() + "/./benutzer.csv", folder.Path("verweis.csv")};
    const std::string& alias = names[size % std::size(names)];
    std::error_code ignored;
    std::filesystem::remove(test_support::FsPath(folder.Path("verweis.csv")), ignored);
    std::filesystem::create_hard_link(test_support::FsPath(listPath), test_support::FsPath(folder.Path("verweis.csv")));
    const velmora::ConverterResult refused = velmora::RunConverter(rtl::CommandLine({"velmora-cli", listPath, alias}));
    Require(refused.exitCode == 2, "a script over the list is refused");
    Require(test_support::ReadBytes(listPath) == list, "the list is never changed");
    std::filesystem::remove(test_support::FsPath(folder.Path("verweis.csv")));
    return 0;
}
