// velmora_gui_bench [USERS | --list FILE]
//
// Generates a user list (200,000 users unless told; or takes FILE), then
// three times each: presses "Einlesen" in a fresh Velmora window until the
// grid has painted the new rows, and imports the same list headless with
// velmora::ImportedUserList into a fresh table. Prints the best times, their
// ratio, the window's import in its parts (reading the list, its lines made
// the table's rows, the grid's paint, the rest of the handler), the time
// until the marks are counted under the table and the time the grid takes
// to scroll to its last row.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <string_view>

#include "test_support/files.h"
#include "user_list_generator.h"
#include "win32/application.h"
#include "window_runs.h"

namespace {

constexpr int kRuns = 3;
constexpr double kRatioGoal = 1.5;
constexpr double kGridPaintGoal = 0.045;  // seconds, the grid's paint of a large list

int Benchmark(const std::string& list)
{
    const auto listBytes = static_cast<unsigned long long>(std::filesystem::file_size(list));
    bench::WindowRun best{.import = 1e9, .paint = 1e9, .gridPaint = 1e9, .scroll = 1e9, .marks = 1e9};
    bench::HeadlessRun bestHeadless{.read = 1e9, .table = 1e9};
    double headless = 1e9;
    // Alternating, so that both see the same state of the machine.
    for (int run = 0; run < kRuns; ++run) {
        const bench::WindowRun window = bench::RunWindow(list);
        best = {std::min(best.import, window.import), std::min(best.paint, window.paint),
                std::min(best.gridPaint, window.gridPaint), std::min(best.scroll, window.scroll),
                std::min(best.marks, window.marks), window.rows};
        const bench::HeadlessRun parts = bench::RunHeadless(list);
        bestHeadless = {std::min(bestHeadless.read, parts.read), std::min(bestHeadless.table, parts.table)};
        headless = std::min(headless, parts.read + parts.table);
    }
    const double ratio = best.import / headless;
    std::printf("user list:        %s, %llu bytes (%.1f MiB), %d rows in the grid\n", list.c_str(), listBytes,
                static_cast<double>(listBytes) / (1024.0 * 1024.0), best.rows);
    std::printf("window import:    %.3f s (best of %d; BM_CLICK on btread until the grid has painted)\n",
                best.import, kRuns);
    std::printf("  reading:        %.1f ms (best of %d; the list read and its encoding decided, headless)\n",
                bestHeadless.read * 1000.0, kRuns);
    std::printf("  table:          %.1f ms (best of %d; its lines made a fresh table's rows, headless)\n",
                bestHeadless.table * 1000.0, kRuns);
    std::printf("  grid paint:     %.1f ms (best of %d; the grid painted whole once more with the rows; goal <= %.0f ms: %s)\n",
                best.gridPaint * 1000.0, kRuns, kGridPaintGoal * 1000.0,
                best.gridPaint <= kGridPaintGoal ? "met" : "NOT met");
    std::printf("  the rest:       %.1f ms (the file's identity, the grid's refresh, the marks' start, the paint after the handler)\n",
                (best.import - headless - best.gridPaint) * 1000.0);
    std::printf("  of which paint: %.1f ms (best of %d; after the handler returned)\n", best.paint * 1000.0, kRuns);
    std::printf("headless import:  %.3f s (best of %d; ImportedUserList::Import into a fresh table)\n", headless, kRuns);
    std::printf("time ratio:       %.2f (goal <= %.1f): %s\n", ratio, kRatioGoal,
                ratio <= kRatioGoal ? "met" : "NOT met");
    std::printf("marks counted:    %.3f s (best of %d; BM_CLICK on btread until the line under the table counts them)\n",
                best.marks, kRuns);
    std::printf("scroll to last:   %.1f ms (best of %d; LVM_ENSUREVISIBLE of the last row, painted)\n",
                best.scroll * 1000.0, kRuns);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    try {
        win32::Application::Instance().Initialize();
        if (argc == 3 && std::string_view(argv[1]) == "--list") return Benchmark(argv[2]);
        if (argc <= 2) {
            const int users = argc == 2 ? std::stoi(argv[1]) : bench::kDefaultUsers;
            const test_support::TempDir folder;
            const std::string list = folder.Path("benutzer.csv");
            bench::WriteUserList(list, users, bench::kUserListSeed);
            return Benchmark(list);
        }
        std::fprintf(stderr, "usage: velmora_gui_bench [USERS | --list FILE]\n");
        return 2;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "velmora_gui_bench: %s\n", error.what());
        return 1;
    }
}
