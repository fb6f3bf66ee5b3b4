// velmora_script_bench [USERS...]
// velmora_script_bench --run SCRIPT
//
// Runs under directory-server.sh. For each count of users (1,000 and 10,000
// unless told): creates that many users under their own unit, writes a user
// list that matches the directory and one in which every hundredth user has
// another title, converts both in the two unattended styles and runs each
// script under Wine's cscript, bound as the service account, in this
// order: only changes and then every user for the unchanged list, then the
// same for the 1 % list; three rounds of that, and before every run the
// users a list changes get their original values back. Prints each case's
// best wall time (cscript started to ended, the bridge and its LDAP round
// trips included), the writes that reached the server and the script's last
// line.
//
// With --run it runs the given script once, bound as the service account,
// and prints its wall time in seconds, the SetInfo calls that reached the
// server and its last line, on one line: the PowerShell benchmark, which
// creates the users, runs the VBScript beside its own through this.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "directory_testing/bridged_script.h"
#include "directory_testing/test_directory.h"
#include "rtl/wide_text.h"
#include "test_support/files.h"
#include "velmora/core/imported_user_list.h"
#include "velmora/core/update_script_writer.h"

namespace {

using Clock = std::chrono::steady_clock;
using directory_testing::UserAttributes;
using velmora::ScriptStyle;

constexpr int kRuns = 3;
constexpr int kChangedEvery = 100;  // 1 %

struct ScriptRun {
    double seconds;
    long setInfos;
    std::string lastLine;
};

std::string Dn(int users, int user)
{
    return "CN=Bench" + std::to_string(users) + " Nutzer" + std::to_string(user) + ",OU=Bench" +
           std::to_string(users) + ",OU=Benutzer,DC=firma,DC=de";
}

std::string Title(int user, bool changed)
{
    return std::string(changed ? "Leiter " : "Referent ") + std::to_string(user % 7);
}

// The list of `users` users; with `changedEvery`, every such user's title
// differs from what the directory holds.
std::string List(int users, int changedEvery)
{
    std::string list = "Name;Vorname;Titel;Abteilung;Telefon;Mobil;Fax;Bemerkung;DN\r\n";
    for (int user = 0; user < users; ++user)
        list += "Nutzer" + std::to_string(user) + ";Bench;" + Title(user, changedEvery > 0 && user % changedEvery == 0) +
                ";Abteilung " + std::to_string(user % 13) + ";+49 30 " + std::to_string(100000 + user) + ";;;;" +
                Dn(users, user) + "\r\n";
    return list;
}

std::string Script(const test_support::TempDir& folder, const std::string& list, ScriptStyle style)
{
    test_support::WriteBytes(folder.Path("benutzer.csv"), list);
    velmora::ImportedUserList imported;
    velmora::ImportUsers(folder.Path("benutzer.csv"), imported);
    velmora::WriteUpdateScript(imported.Table(), folder.Path("velmora.vbs"), style);
    return test_support::ReadBytes(folder.Path("velmora.vbs"));
}

ScriptRun Run(const directory_testing::TestDirectory& directory, const std::string& script,
              const test_support::TempDir& folder)
{
    const Clock::time_point start = Clock::now();
    const directory_testing::BridgedRun run =
        directory_testing::RunBridged(script, directory.ServiceAccount(), folder.Root(), {}, std::chrono::hours(2));
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    const auto setInfos = static_cast<long>(std::count_if(run.record.begin(), run.record.end(),
                                                           [](const std::string& call) {
                                                               return call.starts_with("SetInfo\t") &&
                                                                      call.ends_with("\t0x00000000");
                                                           }));
    return {seconds, setInfos, run.output.empty() ? std::string("(keine Ausgabe)") : run.output.back()};
}

// What the directory holds for `user` before every run.
UserAttributes Original(int user)
{
    return {{L"sn", L"Nutzer" + std::to_wstring(user)},
            {L"givenname", L"Bench"},
            {L"title", rtl::Utf8ToWide(Title(user, false))},
            {L"department", L"Abteilung " + std::to_wstring(user % 13)},
            {L"telephonenumber", L"+49 30 " + std::to_wstring(100000 + user)}};
}

void Benchmark(directory_testing::TestDirectory& directory, int users)
{
    const Clock::time_point start = Clock::now();
    for (int user = 0; user < users; ++user) directory.SetUpUser(rtl::Utf8ToWide(Dn(users, user)), Original(user));
    std::printf("%d users created in %.1f s\n", users, std::chrono::duration<double>(Clock::now() - start).count());

    const test_support::TempDir folder;
    struct Case {
        const char* list;
        const char* style;
        int changedEvery;
        ScriptStyle scriptStyle;
        ScriptRun best{1e9, 0, {}};
    };
    Case cases[] = {
        {"unchanged", "--nur-aenderungen", 0, ScriptStyle::kOnlyChanges},
        {"unchanged", "--weiter-bei-fehlern", 0, ScriptStyle::kContinueOnError},
        {"1 % changed", "--nur-aenderungen", kChangedEvery, ScriptStyle::kOnlyChanges},
        {"1 % changed", "--weiter-bei-fehlern", kChangedEvery, ScriptStyle::kContinueOnError},
    };
    // Alternating, so that all see the same state of the machine; before
    // each run the users a list changes hold their original values again.
    for (int round = 0; round < kRuns; ++round) {
        for (Case& c : cases) {
            for (int user = 0; user < users; user += kChangedEvery)
                directory.SetUpUser(rtl::Utf8ToWide(Dn(users, user)), Original(user));
            const ScriptRun run = Run(directory, Script(folder, List(users, c.changedEvery), c.scriptStyle), folder);
            if (run.seconds < c.best.seconds) c.best = run;
        }
    }
    for (const Case& c : cases)
        std::printf("%6d users, %-12s %-21s %8.1f s (best of %d)  %6.2f ms/user  %6ld SetInfo  last line: %s\n",
                    users, c.list, c.style, c.best.seconds, kRuns, c.best.seconds * 1000.0 / users, c.best.setInfos,
                    c.best.lastLine.c_str());
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv)
{
    try {
        if (argc == 3 && std::string_view(argv[1]) == "--run") {
            const directory_testing::TestDirectory directory;
            const test_support::TempDir folder;
            const ScriptRun run = Run(directory, test_support::ReadBytes(argv[2]), folder);
            std::printf("%.3f %ld %s\n", run.seconds, run.setInfos, run.lastLine.c_str());
            return 0;
        }
        std::vector<int> counts;
        for (int i = 1; i < argc; ++i) counts.push_back(std::stoi(argv[i]));
        if (counts.empty()) counts = {1'000, 10'000};
        directory_testing::TestDirectory directory;
        for (const int users : counts) Benchmark(directory, users);
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "velmora_script_bench: %s\n", error.what());
        return 1;
    }
}
