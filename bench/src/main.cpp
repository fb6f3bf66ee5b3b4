// velmora_bench VELMORA_CLI [USERS]
//
// Generates a user list (200,000 users unless told), converts it with the
// given velmora-cli three times, then the same list in UTF-8, and, as the baseline, reads the list and
// writes as many bytes as the script has, also three times; both run as
// child processes so that their wall times and peak memories compare fairly.
// Last, the converter's two unattended styles on the ANSI list, three times each.
// Prints the figures and whether the converter meets its goals.
//
// velmora_bench --baseline LIST OUTPUT BYTES is the baseline's child.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <string_view>

#include "baseline_copy.h"
#include "child_process.h"
#include "test_support/files.h"
#include "user_list_generator.h"

namespace {

constexpr int kRuns = 3;
constexpr double kTimeRatioGoal = 2.0;
constexpr double kMemoryRatioGoal = 1.5;
constexpr double kUtf8RatioGoal = 1.3;
constexpr double kOnlyChangesRatioGoal = 1.3;

double MiB(double bytes)
{
    return bytes / (1024.0 * 1024.0);
}

const char* Verdict(double ratio, double goal)
{
    return ratio <= goal ? "met" : "NOT met";
}

int Benchmark(const std::string& converter, int users)
{
    const test_support::TempDir folder;
    const std::string list = folder.Path("benutzer.csv");
    const std::string script = folder.Path("velmora.vbs");
    const std::string copy = folder.Path("baseline.out");

    const std::uint64_t listBytes = bench::WriteUserList(list, users, bench::kUserListSeed);
    const bench::ChildRun converted = bench::BestOf(kRuns, {converter, list, script});
    const std::uint64_t scriptBytes = std::filesystem::file_size(script);
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const bench::ChildRun baseline =
        bench::BestOf(kRuns, {self, "--baseline", list, copy, std::to_string(scriptBytes)});

    const std::string utf8List = folder.Path("benutzer-utf8.csv");
    bench::WriteUserList(utf8List, users, bench::kUserListSeed, bench::ListEncoding::kUtf8);
    const bench::ChildRun convertedUtf8 = bench::BestOf(kRuns, {converter, utf8List, script});

    // The unattended styles, one after the other, each against the same list.
    const bench::ChildRun carriesOn = bench::BestOf(kRuns, {converter, "--weiter-bei-fehlern", list, script});
    const std::uint64_t carriesOnBytes = std::filesystem::file_size(script);
    const bench::ChildRun onlyChanges = bench::BestOf(kRuns, {converter, "--nur-aenderungen", list, script});
    const std::uint64_t onlyChangesBytes = std::filesystem::file_size(script);

    const double timeRatio = converted.seconds / baseline.seconds;
    const double utf8Ratio = convertedUtf8.seconds / converted.seconds;
    const double memoryRatio = static_cast<double>(converted.maxRssKiB) * 1024.0 / static_cast<double>(listBytes);
    std::printf("user list:        %d users, %llu bytes (%.1f MiB)\n", users,
                static_cast<unsigned long long>(listBytes), MiB(static_cast<double>(listBytes)));
    std::printf("script:           %llu bytes (%.1f MiB)\n", static_cast<unsigned long long>(scriptBytes),
                MiB(static_cast<double>(scriptBytes)));
    std::printf("converter:        %.3f s (best of %d), peak memory %.1f MiB (highest of %d)\n", converted.seconds,
                kRuns, static_cast<double>(converted.maxRssKiB) / 1024.0, kRuns);
    std::printf("baseline:         %.3f s (best of %d), peak memory %.1f MiB"
                " (read the list, write the script's size in 1 MiB blocks and flush it to disk, in a child process)\n",
                baseline.seconds, kRuns, static_cast<double>(baseline.maxRssKiB) / 1024.0);
    std::printf("time ratio:       %.2f (goal <= %.1f): %s\n", timeRatio, kTimeRatioGoal,
                Verdict(timeRatio, kTimeRatioGoal));
    std::printf("memory ratio:     %.2f of the list's size (goal <= %.1f): %s\n", memoryRatio, kMemoryRatioGoal,
                Verdict(memoryRatio, kMemoryRatioGoal));
    std::printf("same list, UTF-8: %.3f s (best of %d), peak memory %.1f MiB; %.2f times the ANSI list (goal <= %.1f): %s\n",
                convertedUtf8.seconds, kRuns, static_cast<double>(convertedUtf8.maxRssKiB) / 1024.0, utf8Ratio,
                kUtf8RatioGoal, Verdict(utf8Ratio, kUtf8RatioGoal));
    const double onlyChangesRatio = onlyChanges.seconds / carriesOn.seconds;
    std::printf("--weiter-bei-fehlern: %.3f s (best of %d), script %.1f MiB\n", carriesOn.seconds, kRuns,
                MiB(static_cast<double>(carriesOnBytes)));
    std::printf("--nur-aenderungen:    %.3f s (best of %d), script %.1f MiB; %.2f times --weiter-bei-fehlern"
                " (goal <= %.1f): %s\n",
                onlyChanges.seconds, kRuns, MiB(static_cast<double>(onlyChangesBytes)), onlyChangesRatio,
                kOnlyChangesRatioGoal, Verdict(onlyChangesRatio, kOnlyChangesRatioGoal));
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
        if (argc == 2 || argc == 3)
            return Benchmark(argv[1], argc == 3 ? std::stoi(argv[2]) : bench::kDefaultUsers);
        std::fprintf(stderr, "usage: velmora_bench VELMORA_CLI [USERS]\n");
        return 2;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "velmora_bench: %s\n", error.what());
        return 1;
    }
}
