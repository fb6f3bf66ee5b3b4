// velmora_bench VELMORA_CLI [USERS]
//
// Generates a user list (200,000 users unless told) and converts it with the
// given velmora-cli in each style (the PowerShell script too), and the same
// list in UTF-8. Each
// conversion is measured side by side with its floor: the same list read and
// as many bytes as its script has written all-or-nothing (a temporary file,
// flushed to disk, renamed over the script). Converter and floor run as child
// processes, one after the other, nine times; the figures are the medians,
// the peak memory the highest. Beside the times stand the instruction counts
// (valgrind's callgrind, one run each), which do not vary with the machine's
// load. Prints the figures and whether the converter meets its goals.
//
// Then the instructions of reading the list as the window does
// (velmora::ImportUsers), and of the marks the window sets after it.
//
// velmora_bench --baseline LIST OUTPUT BYTES is the floor's child;
// velmora_bench --import LIST [--marks] the reading's.
#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "baseline_copy.h"
#include "velmora/core/imported_user_list.h"
#include "child_process.h"
#include "test_support/files.h"
#include "user_list_generator.h"

namespace {

constexpr int kRuns = 9;
constexpr double kExactStyleGoal = 1.5;      // the window's script, against its floor
constexpr double kCarryOnStyleGoal = 1.7;    // --weiter-bei-fehlern, against its floor
constexpr double kUtf8Goal = 1.3;            // a UTF-8 list against the same list in ANSI
constexpr double kOnlyChangesGoal = 1.3;     // --nur-aenderungen against --weiter-bei-fehlern
constexpr double kMemoryGoal = 1.5;          // peak memory against the list's size
// In million instructions, which the machine's load does not change.
constexpr double kExactStyleInstructionGoal = 500;    // the window's script
constexpr double kCarryOnStyleInstructionGoal = 560;  // --weiter-bei-fehlern
constexpr double kImportInstructionGoal = 80;         // reading the list for the window

struct Figures {
    double seconds = 0;     // median wall time
    double cpuSeconds = 0;  // median user and system time
    long maxRssKiB = 0;     // highest peak memory
    std::optional<std::uint64_t> instructions;
};

// A conversion and its floor, measured side by side.
struct Conversion {
    std::uint64_t scriptBytes = 0;
    Figures converter;
    Figures floor;
    double Ratio() const { return converter.seconds / floor.seconds; }
};

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

Figures Summarise(const std::vector<bench::ChildRun>& runs)
{
    std::vector<double> seconds;
    std::vector<double> cpuSeconds;
    Figures figures;
    for (const bench::ChildRun& run : runs) {
        seconds.push_back(run.seconds);
        cpuSeconds.push_back(run.cpuSeconds);
        figures.maxRssKiB = std::max(figures.maxRssKiB, run.maxRssKiB);
    }
    figures.seconds = Median(seconds);
    figures.cpuSeconds = Median(cpuSeconds);
    return figures;
}

class Bench {
public:
    Bench(std::string converter, const test_support::TempDir& folder)
        : converter_(std::move(converter)),
          self_(std::filesystem::read_symlink("/proc/self/exe").string()),
          script_(folder.Path("velmora.vbs")),
          powerShellScript_(folder.Path("velmora.ps1")),
          floorOutput_(folder.Path("floor.out")),
          callgrindReport_(folder.Path("callgrind.txt"))
    {
    }

    // Converts `list` with the switches `options`, alternating with the floor
    // for the script it writes.
    // The instructions of the window's reading of `list`, and with `marks`
    // of that and the marks it sets after it.
    std::optional<std::uint64_t> ImportInstructions(const std::string& list, bool marks) const
    {
        std::vector<std::string> import = {self_, "--import", list};
        if (marks) import.push_back("--marks");
        return bench::CountInstructions(import, callgrindReport_);
    }

    Conversion Measure(const std::vector<std::string>& options, const std::string& list) const
    {
        // The PowerShell script's name must end in .ps1.
        const bool powerShell = std::find(options.begin(), options.end(), "--powershell") != options.end();
        const std::string& script = powerShell ? powerShellScript_ : script_;
        std::vector<std::string> convert = {converter_};
        convert.insert(convert.end(), options.begin(), options.end());
        convert.insert(convert.end(), {list, script});
        bench::RunChild(convert);  // learns the script's size, and warms the caches
        Conversion conversion;
        conversion.scriptBytes = std::filesystem::file_size(script);
        const std::vector<std::string> floor = {self_, "--baseline", list, floorOutput_,
                                                std::to_string(conversion.scriptBytes)};

        std::vector<bench::ChildRun> converterRuns;
        std::vector<bench::ChildRun> floorRuns;
        for (int run = 0; run < kRuns; ++run) {
            converterRuns.push_back(bench::RunChild(convert));
            floorRuns.push_back(bench::RunChild(floor));
        }
        conversion.converter = Summarise(converterRuns);
        conversion.floor = Summarise(floorRuns);
        conversion.converter.instructions = bench::CountInstructions(convert, callgrindReport_);
        conversion.floor.instructions = bench::CountInstructions(floor, callgrindReport_);
        return conversion;
    }

private:
    std::string converter_;
    std::string self_;
    std::string script_;
    std::string powerShellScript_;
    std::string floorOutput_;
    std::string callgrindReport_;
};

double MiB(double bytes)
{
    return bytes / (1024.0 * 1024.0);
}

const char* Verdict(double ratio, double goal)
{
    return ratio <= goal ? "met" : "NOT met";
}

std::string Instructions(const std::optional<std::uint64_t>& count)
{
    if (!count) return "(no valgrind)";
    char text[32];
    std::snprintf(text, sizeof text, "%.0f million", static_cast<double>(*count) / 1e6);
    return text;
}

std::string InstructionRatio(const std::optional<std::uint64_t>& count, const std::optional<std::uint64_t>& other)
{
    if (!count || !other) return "(no valgrind)";
    char text[48];
    std::snprintf(text, sizeof text, "%.2f in instructions", static_cast<double>(*count) / static_cast<double>(*other));
    return text;
}

void PrintConversion(const char* name, const Conversion& conversion)
{
    const Figures& converter = conversion.converter;
    const Figures& floor = conversion.floor;
    std::printf("%-22s script %6.1f MiB | converter %.3f s wall, %.3f s CPU, %s, %.1f MiB peak"
                " | floor %.3f s wall, %.3f s CPU, %s | ratio %.2f wall, %.2f CPU\n",
                name, MiB(static_cast<double>(conversion.scriptBytes)), converter.seconds, converter.cpuSeconds,
                Instructions(converter.instructions).c_str(), static_cast<double>(converter.maxRssKiB) / 1024.0,
                floor.seconds, floor.cpuSeconds, Instructions(floor.instructions).c_str(), conversion.Ratio(),
                converter.cpuSeconds / floor.cpuSeconds);
}

void PrintGoal(const char* what, double ratio, double goal)
{
    std::printf("  %-52s %.2f (goal <= %.1f): %s\n", what, ratio, goal, Verdict(ratio, goal));
}

void PrintInstructionGoal(const char* what, const std::optional<std::uint64_t>& count, double goalMillions)
{
    if (!count) {
        std::printf("  %-52s (no valgrind)\n", what);
        return;
    }
    const double millions = static_cast<double>(*count) / 1e6;
    std::printf("  %-52s %.0f million instructions (goal <= %.0f million): %s\n", what, millions, goalMillions,
                Verdict(millions, goalMillions));
}

int Benchmark(const std::string& converter, int users)
{
    const test_support::TempDir folder;
    const std::string list = folder.Path("benutzer.csv");
    const std::string utf8List = folder.Path("benutzer-utf8.csv");
    const std::uint64_t listBytes = bench::WriteUserList(list, users, bench::kUserListSeed);
    const std::uint64_t utf8ListBytes =
        bench::WriteUserList(utf8List, users, bench::kUserListSeed, bench::ListEncoding::kUtf8);
    std::printf("user list: %d users, %.1f MiB in ANSI, %.1f MiB in UTF-8; medians of %d runs, each beside its"
                " floor\n",
                users, MiB(static_cast<double>(listBytes)), MiB(static_cast<double>(utf8ListBytes)), kRuns);
    std::printf("floor: reads the list, writes the script's size in 1 MiB blocks to a temporary file, flushes it"
                " to disk and renames it over the script\n");

    const Bench bench(converter, folder);
    const Conversion exact = bench.Measure({}, list);
    PrintConversion("ANSI list", exact);
    const Conversion utf8 = bench.Measure({}, utf8List);
    PrintConversion("UTF-8 list", utf8);
    const Conversion carriesOn = bench.Measure({"--weiter-bei-fehlern"}, list);
    PrintConversion("--weiter-bei-fehlern", carriesOn);
    const Conversion onlyChanges = bench.Measure({"--nur-aenderungen"}, list);
    PrintConversion("--nur-aenderungen", onlyChanges);
    const Conversion powerShell = bench.Measure({"--powershell"}, list);
    PrintConversion("--powershell", powerShell);

    std::printf("goals:\n");
    PrintGoal("the window's script against its floor", exact.Ratio(), kExactStyleGoal);
    PrintGoal("--weiter-bei-fehlern against its floor", carriesOn.Ratio(), kCarryOnStyleGoal);
    PrintGoal("the UTF-8 list against the ANSI list", utf8.converter.seconds / exact.converter.seconds, kUtf8Goal);
    PrintGoal("--nur-aenderungen against --weiter-bei-fehlern",
              onlyChanges.converter.seconds / carriesOn.converter.seconds, kOnlyChangesGoal);
    std::printf("  %-52s %.2f in wall time, %s (no goal)\n", "--powershell against --weiter-bei-fehlern",
                powerShell.converter.seconds / carriesOn.converter.seconds,
                InstructionRatio(powerShell.converter.instructions, carriesOn.converter.instructions).c_str());
    const double memoryRatio = static_cast<double>(exact.converter.maxRssKiB) * 1024.0 / static_cast<double>(listBytes);
    PrintGoal("peak memory against the list's size", memoryRatio, kMemoryGoal);
    PrintInstructionGoal("the window's script, the converter", exact.converter.instructions, kExactStyleInstructionGoal);
    PrintInstructionGoal("--weiter-bei-fehlern, the converter", carriesOn.converter.instructions,
                         kCarryOnStyleInstructionGoal);
    const std::optional<std::uint64_t> import = bench.ImportInstructions(list, false);
    PrintInstructionGoal("reading the ANSI list for the window", import, kImportInstructionGoal);
    if (const std::optional<std::uint64_t> marked = bench.ImportInstructions(list, true); marked && import)
        std::printf("  %-52s %.0f million instructions more (no goal)\n", "the window's marks after reading it",
                    static_cast<double>(*marked - *import) / 1e6);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    try {
        if (argc == 5 && std::string_view(argv[1]) == "--baseline") {
            bench::BaselineCopy(argv[2], argv[3], std::stoull(argv[4]));
            return 0;
        }
        if ((argc == 3 || argc == 4) && std::string_view(argv[1]) == "--import") {
            velmora::ImportedUserList imported;
            velmora::ImportUsers(argv[2], imported);
            if (argc == 4 && std::string_view(argv[3]) == "--marks") (void)imported.Marks();
            return 0;
        }
        if (argc == 2 || argc == 3)
            return Benchmark(argv[1], argc == 3 ? std::stoi(argv[2]) : bench::kDefaultUsers);
        std::fprintf(stderr, "usage: velmora_bench VELMORA_CLI [USERS]\n");
        return 2;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "velmora_bench: %s\n", error.what());
        return 1;
    }
}
