// velmora_powershell_bench PWSH REFERENCE USERS... [-- RUN_VBSCRIPT...]
// velmora_powershell_bench --ldif USERS BASE
// velmora_powershell_bench --vbscript-users
//
// The first form runs under directory-server.sh, on a domain that already
// holds each count's users under a unit of their own (the second form
// writes them as LDIF, bench/powershell/create_users.py adds them to the
// saved domain before the server starts). For each count it writes a user
// list that matches the directory and one in which every hundredth user has
// another title, and runs the PowerShell script of each (velmora-cli
// --powershell) with PowerShell 7 as an administrator on Linux calls it:
// -Server with the service account's Kerberos ticket. Beside it, with the
// same ticket, REFERENCE (velmora_ldap_reference) does the script's reads
// and comparison as a compiled client. Up to the count the third form
// prints, the --nur-aenderungen VBScript of the same lists runs too, under
// Wine's cscript: RUN_VBSCRIPT with --run and the script's Windows path
// appended is velmora_script_bench under Wine, which runs it through the
// bridge once.
//
// Every case runs kRuns times, the cases alternating; before every run the
// users the changed list changes get their original titles back. Prints
// each case's best and median wall time (the program started to ended), its
// peak resident memory (ru_maxrss of the process, the highest of the runs),
// its last line, the load average around the runs, the script against the
// reference, and at the end the goals with their figures.
#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "bench_users.h"
#include "ldap_client.h"
#include "measured_process.h"
#include "powershell_process.h"
#include "test_support/files.h"
#include "velmora/core/imported_user_list.h"
#include "velmora/core/update_script_writer.h"

namespace {

using powershell_testing::LdapClient;

constexpr int kRuns = 3;
// Above this the VBScript is left out: at 6 to 9 ms a user, one run of
// 100,000 users would take a quarter of an hour.
constexpr int kVbScriptUsers = 10'000;

std::string Setting(const char* name)
{
    const char* value = std::getenv(name);
    if (!value || !*value) throw std::runtime_error(std::string(name) + " fehlt: nur unter directory-server.sh");
    return value;
}

std::string LoadAverage()
{
    std::ifstream file("/proc/loadavg");
    std::string one, five, fifteen;
    file >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

std::string LastLine(const std::string& output)
{
    std::string_view text = output;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
    const std::size_t end = text.rfind('\n');
    return std::string(end == std::string_view::npos ? text : text.substr(end + 1));
}

double Megabytes(long kibibytes)
{
    return static_cast<double>(kibibytes) * 1024.0 / 1e6;
}

class Directory {
public:
    Directory()
        : base_(Setting("STANDORT_VERZEICHNIS_BASIS")),
          server_(Setting("STANDORT_VERZEICHNIS_SERVER")),
          port_(Setting("STANDORT_VERZEICHNIS_PORT")),
          serviceTickets_(Setting("STANDORT_VERZEICHNIS_DIENST_TICKETS")),
          administrator_(server_, static_cast<unsigned>(std::stoul(port_)))
    {
    }

    const std::string& Base() const { return base_; }
    const std::string& Server() const { return server_; }
    std::string Uri() const { return "ldap://" + server_ + ":" + port_; }
    const std::string& ServiceTickets() const { return serviceTickets_; }
    const LdapClient& Administrator() const { return administrator_; }

private:
    std::string base_;
    std::string server_;
    std::string port_;
    std::string serviceTickets_;
    LdapClient administrator_;
};

void WriteScript(const std::string& listPath, const std::string& scriptPath, velmora::ScriptStyle style)
{
    velmora::ImportedUserList imported;
    velmora::ImportUsers(listPath, imported);
    velmora::WriteUpdateScript(imported.Table(), scriptPath, style);
}

// Wine sees the root of this machine as drive Z:.
std::string WindowsPath(std::string path)
{
    std::replace(path.begin(), path.end(), '/', '\\');
    return "Z:" + path;
}

enum class Client { kPowerShell, kReference, kVbScript };

const char* Name(Client client)
{
    switch (client) {
    case Client::kPowerShell: return "PowerShell 7";
    case Client::kReference: return "libldap reference";
    case Client::kVbScript: return "VBScript (cscript)";
    }
    return "";
}

struct Run {
    double seconds = 0;
    long peakRssKiB = 0;  // 0: not measured
    std::string lastLine;
};

struct Case {
    bool changed;
    Client client;
    std::string file;  // the script, or the list for the reference
    std::vector<Run> runs;

    const char* List() const { return changed ? "1 % changed" : "unchanged"; }
    double Best() const
    {
        return std::min_element(runs.begin(), runs.end(), [](const Run& a, const Run& b) {
                   return a.seconds < b.seconds;
               })->seconds;
    }
    double Median() const
    {
        std::vector<double> seconds;
        for (const Run& run : runs) seconds.push_back(run.seconds);
        std::sort(seconds.begin(), seconds.end());
        return seconds[seconds.size() / 2];
    }
    long PeakRssKiB() const
    {
        return std::max_element(runs.begin(), runs.end(), [](const Run& a, const Run& b) {
                   return a.peakRssKiB < b.peakRssKiB;
               })->peakRssKiB;
    }
};

// Each count's cases, once measured.
using Results = std::map<int, std::vector<Case>>;

const Case* Find(const Results& results, int users, bool changed, Client client)
{
    const auto measured = results.find(users);
    if (measured == results.end()) return nullptr;
    for (const Case& c : measured->second)
        if (c.changed == changed && c.client == client) return &c;
    return nullptr;
}

class Bench {
public:
    Bench(const Directory& directory, std::string pwsh, std::string reference, std::vector<std::string> runVbScript)
        : directory_(directory),
          pwsh_(std::move(pwsh)),
          reference_(std::move(reference)),
          runVbScript_(std::move(runVbScript))
    {
    }

    std::vector<Case> Measure(int users) const
    {
        const test_support::TempDir folder;
        std::vector<Case> cases;
        for (const bool changed : {false, true}) {
            const std::string stem = folder.Path(changed ? "geaendert" : "unveraendert");
            test_support::WriteBytes(stem + ".csv", bench_users::List(directory_.Base(), users, changed));
            WriteScript(stem + ".csv", stem + ".ps1", velmora::ScriptStyle::kPowerShell);
            cases.push_back({changed, Client::kPowerShell, stem + ".ps1", {}});
            cases.push_back({changed, Client::kReference, stem + ".csv", {}});
            if (users <= kVbScriptUsers && !runVbScript_.empty()) {
                WriteScript(stem + ".csv", stem + ".vbs", velmora::ScriptStyle::kOnlyChanges);
                cases.push_back({changed, Client::kVbScript, stem + ".vbs", {}});
            }
        }
        // A measured program starts as a copy of this process, and its peak
        // memory with what this process holds then: give back what the
        // conversion left.
        malloc_trim(0);
        const std::string loadBefore = LoadAverage();
        // Alternating, so that all see the same state of the machine.
        for (int round = 0; round < kRuns; ++round) {
            for (Case& c : cases) {
                Restore(users);
                c.runs.push_back(RunCase(users, c));
            }
        }
        std::printf("%d users: load average %s before the runs, %s after\n", users, loadBefore.c_str(),
                    LoadAverage().c_str());
        for (const Case& c : cases) Print(users, c);
        for (const Case& c : cases) {
            if (c.client == Client::kPowerShell) continue;
            const Case& script = *std::find_if(cases.begin(), cases.end(), [&](const Case& other) {
                return other.changed == c.changed && other.client == Client::kPowerShell;
            });
            if (c.client == Client::kReference)
                std::printf("%6d users, %-12s PowerShell 7 against the reference: wall %.2f times by the best "
                            "times (%.2f by the medians), peak memory %.1f times\n",
                            users, c.List(), script.Best() / c.Best(), script.Median() / c.Median(),
                            static_cast<double>(script.PeakRssKiB()) / static_cast<double>(c.PeakRssKiB()));
            else
                std::printf("%6d users, %-12s the VBScript's best time against PowerShell's: %.1f times%s\n", users,
                            c.List(), c.Best() / script.Best(), c.changed ? "" : " (goal: at least 5)");
        }
        if (users > kVbScriptUsers)
            std::printf("%6d users: VBScript left out (about 6 ms a user, one run would take %.0f min)\n", users,
                        users * 0.006 / 60);
        std::fflush(stdout);
        return cases;
    }

private:
    // The users the changed list changes get their titles back.
    void Restore(int users) const
    {
        for (int user = 0; user < users; user += bench_users::kChangedEvery)
            directory_.Administrator().Replace(bench_users::Dn(directory_.Base(), users, user),
                                               {{"title", bench_users::Title(user, false)}});
    }

    Run RunCase(int users, const Case& c) const
    {
        switch (c.client) {
        case Client::kPowerShell: return RunPowerShell(c.file);
        case Client::kReference: return RunReference(users, c);
        case Client::kVbScript: return RunVbScript(c.file);
        }
        throw std::logic_error("unknown client");
    }

    static Run Measured(const char* what, const bench::MeasuredRun& run)
    {
        if (run.exitCode != 0)
            throw std::runtime_error(std::string(what) + " ended with " + std::to_string(run.exitCode) + ": " +
                                     LastLine(run.output) + " " + run.error);
        return {run.seconds, run.peakRssKiB, LastLine(run.output)};
    }

    Run RunPowerShell(const std::string& script) const
    {
        return Measured("the PowerShell script",
                        bench::RunMeasured(powershell_testing::PowerShellCommand(
                                               pwsh_, {"-Server", directory_.Server()}, false),
                                           powershell_testing::PowerShellEnvironment(
                                               script, directory_.ServiceTickets())));
    }

    // The reference must see what the script sees: every user found, and
    // the changed list's users differing.
    Run RunReference(int users, const Case& c) const
    {
        Run run = Measured("velmora_ldap_reference",
                           bench::RunMeasured({reference_, directory_.Uri(), c.file},
                                              {"KRB5CCNAME=" + directory_.ServiceTickets()}));
        const int differ = c.changed ? bench_users::ChangedUsers(users) : 0;
        const std::string expected = std::to_string(users) + " users: " + std::to_string(differ) + " differ, " +
                                     std::to_string(users - differ) + " unchanged, 0 not found, 0 on several lines";
        if (run.lastLine != expected)
            throw std::runtime_error("velmora_ldap_reference: " + run.lastLine + " (expected: " + expected + ")");
        return run;
    }

    // The Windows program times cscript itself and prints the seconds, the
    // SetInfo calls that reached the server and the script's last line.
    Run RunVbScript(const std::string& script) const
    {
        std::vector<std::string> command = runVbScript_;
        command.insert(command.end(), {"--run", WindowsPath(script)});
        const powershell_testing::ProcessRun run = powershell_testing::RunProcess(command);
        std::istringstream line(LastLine(run.output));
        Run result{};
        long setInfos = 0;
        if (run.exitCode != 0 || !(line >> result.seconds >> setInfos))
            throw std::runtime_error("velmora_script_bench --run: " + run.output + run.error);
        std::getline(line >> std::ws, result.lastLine);
        result.lastLine = std::to_string(setInfos) + " SetInfo, " + result.lastLine;
        return result;
    }

    static void Print(int users, const Case& c)
    {
        std::string all;
        for (const Run& run : c.runs) {
            char text[16];
            std::snprintf(text, sizeof text, "%s%.2f", all.empty() ? "" : " / ", run.seconds);
            all += text;
        }
        char peak[32] = "peak        -";
        if (c.PeakRssKiB() > 0) std::snprintf(peak, sizeof peak, "peak %6.1f MB", Megabytes(c.PeakRssKiB()));
        std::printf("%6d users, %-12s %-19s best %7.2f s, median %7.2f s (%s s)  %5.2f ms/user  %s  last line: %s\n",
                    users, c.List(), Name(c.client), c.Best(), c.Median(), all.c_str(), c.Best() * 1000.0 / users,
                    peak, c.runs.back().lastLine.c_str());
    }

    const Directory& directory_;
    std::string pwsh_;
    std::string reference_;
    std::vector<std::string> runVbScript_;
};

// What the script is to reach at a count of users, on one list.
enum class Figure {
    kWallAgainstReference,  // best time against the reference's best on the same list
    kPeakMegabytes,         // the highest peak of the runs
    kWallAgainstUnchanged,  // best time against its best on the unchanged list
};

struct Goal {
    int users;
    bool changed;
    Figure figure;
    double limit;
};

constexpr Goal kGoals[] = {
    {100'000, false, Figure::kWallAgainstReference, 1.5}, {100'000, false, Figure::kPeakMegabytes, 400},
    {100'000, true, Figure::kWallAgainstUnchanged, 1.5},  {30'000, false, Figure::kWallAgainstReference, 1.5},
    {30'000, true, Figure::kWallAgainstReference, 1.5},   {30'000, false, Figure::kPeakMegabytes, 250},
    {30'000, true, Figure::kPeakMegabytes, 250},
};

void PrintGoals(const Results& results)
{
    std::printf("goals:\n");
    for (const Goal& goal : kGoals) {
        const char* list = goal.changed ? "1 % changed" : "unchanged";
        const Case* script = Find(results, goal.users, goal.changed, Client::kPowerShell);
        const Case* other = goal.figure == Figure::kWallAgainstUnchanged
                                ? Find(results, goal.users, false, Client::kPowerShell)
                                : Find(results, goal.users, goal.changed, Client::kReference);
        char what[96];
        char figure[48];
        double value = 0;
        switch (goal.figure) {
        case Figure::kWallAgainstReference:
            std::snprintf(what, sizeof what, "%6d users, %s: the script's wall against the reference's", goal.users,
                          list);
            if (script && other) value = script->Best() / other->Best();
            std::snprintf(figure, sizeof figure, "%.2f (goal <= %.1f)", value, goal.limit);
            break;
        case Figure::kPeakMegabytes:
            std::snprintf(what, sizeof what, "%6d users, %s: the script's peak memory", goal.users, list);
            if (script) value = Megabytes(script->PeakRssKiB());
            std::snprintf(figure, sizeof figure, "%.1f MB (goal <= %.0f MB)", value, goal.limit);
            break;
        case Figure::kWallAgainstUnchanged:
            std::snprintf(what, sizeof what, "%6d users, %s: the script's wall against the unchanged list's",
                          goal.users, list);
            if (script && other) value = script->Best() / other->Best();
            std::snprintf(figure, sizeof figure, "%.2f (goal <= %.1f)", value, goal.limit);
            break;
        }
        if (!script || !other)
            std::printf("  %-74s not measured\n", what);
        else
            std::printf("  %-74s %-28s %s\n", what, figure, value <= goal.limit ? "met" : "NOT met");
    }
}

int Measure(int argc, char** argv)
{
    std::vector<int> counts;
    std::vector<std::string> runVbScript;
    int i = 3;
    for (; i < argc && std::string_view(argv[i]) != "--"; ++i) counts.push_back(std::stoi(argv[i]));
    for (++i; i < argc; ++i) runVbScript.emplace_back(argv[i]);
    if (counts.empty()) throw std::runtime_error("no count of users given");
    const Directory directory;
    const Bench bench(directory, argv[1], argv[2], runVbScript);
    Results results;
    for (const int users : counts) results[users] = bench.Measure(users);
    PrintGoals(results);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    try {
        const std::string_view mode = argc > 1 ? argv[1] : "";
        if (mode == "--ldif" && argc == 4) {
            std::fputs(bench_users::Ldif(argv[3], std::stoi(argv[2])).c_str(), stdout);
            return std::fflush(stdout) == 0 ? 0 : 1;
        }
        if (mode == "--vbscript-users" && argc == 2) {
            std::printf("%d\n", kVbScriptUsers);
            return 0;
        }
        if (argc >= 4 && !mode.starts_with("--")) return Measure(argc, argv);
        std::fprintf(stderr,
                     "usage: velmora_powershell_bench PWSH REFERENCE USERS... [-- RUN_VBSCRIPT...]\n"
                     "       velmora_powershell_bench --ldif USERS BASE\n"
                     "       velmora_powershell_bench --vbscript-users\n");
        return 2;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "velmora_powershell_bench: %s\n", error.what());
        return 1;
    }
}
