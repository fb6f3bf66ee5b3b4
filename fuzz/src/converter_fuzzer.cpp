// converter_fuzzer: the input is a user list in any encoding. velmora-cli
// runs on it as administrators call it, in a folder of its own (in memory
// when TMPDIR names a tmpfs, as run-fuzz.sh sets it): once with a script path
// of its own over an earlier script, and once with the list itself, under
// another name, as the script. It checks that the list is never changed,
// that a run writes a whole script or leaves the earlier one, that nothing
// else is left in the folder, and that the rows without a distinguished name
// are the ones reported.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "require.h"
#include "rtl/command_line.h"
#include "rtl/error.h"
#include "rtl/text_file.h"
#include "test_support/files.h"
#include "velmora/converter.h"
#include "velmora/user_list_import.h"
#include "velmora/user_table.h"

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

// The data rows without a distinguished name, as list lines (the header is
// line 1), from an import of `list` in memory; nothing when it is refused.
std::vector<int> LinesWithoutDn(std::string_view list)
{
    velmora::UserTable table;
    table.SetRowCount(1);
    try {
        velmora::ImportUserText(rtl::DecodeText(std::string(list), "benutzer.csv"), table);
    } catch (const rtl::Error&) {
        return {};
    }
    std::vector<int> lines;
    for (int row = 1; row < table.RowCount(); ++row)
        if (table.Cell(8, row).empty()) lines.push_back(row + 1);
    return lines;
}

// Standard error of a written script names the rows without a DN in order,
// the first twenty of them, then how many more there are; what it names
// after them is about other faults.
void CheckDnReport(const std::string& report, std::string_view list)
{
    const std::vector<int> expected = LinesWithoutDn(list);
    std::string named;
    for (std::size_t i = 0; i < expected.size() && i < 20; ++i)
        named += "Zeile " + std::to_string(expected[i]) + ": kein DN\n";
    Require(report.starts_with(named), "the first rows without a DN are named in order");
    const std::string rest = report.substr(named.size());
    Require(expected.size() > 20 ? rest.starts_with("und " + std::to_string(expected.size() - 20) + " weitere Zeile")
                                 : rest.find(": kein DN\n") == std::string::npos,
            "the rows without a DN beyond twenty are counted");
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

    const velmora::ConverterResult result = velmora::RunConverter(rtl::CommandLine({"velmora-cli", listPath, scriptPath}));
    Require(test_support::ReadBytes(listPath) == list, "the list is never changed");
    const std::string script = test_support::ReadBytes(scriptPath);
    if (result.exitCode == 0) {
        Require(script.starts_with("Const ADS_PROPERTY_CLEAR = 1\r\n") && script.ends_with("\r\n"),
                "a written script is whole");
        CheckDnReport(result.error, list);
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
