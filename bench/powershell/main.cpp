// velmora_powershell_bench PWSH [USERS...] [-- RUN_VBSCRIPT...]
//
// Runs under directory-server.sh. For each count of users (1,000, 10,000
// and 100,000 unless told): creates that many users under a unit of their
// own as the administrator, writes a user list that matches the directory
// and one in which every hundredth user has another title, and runs the
// PowerShell script of each (velmora-cli --powershell) with PowerShell 7,
// as an administrator on Linux calls it: -Server with the service account's
// Kerberos ticket. Beside it, up to kVbScriptUsers users, the
// --nur-aenderungen VBScript of the same lists under Wine's cscript:
// RUN_VBSCRIPT with --run and the script's Windows path appended is
// velmora_script_bench under Wine, which runs it through the bridge once.
// Every case runs kRuns times, the cases alternating; before every run the
// users a list changes get their original values back. Prints each case's
// best and median wall time (the interpreter started to ended), its last
// line and the load average around the runs.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "ldap_client.h"
#include "powershell_process.h"
#include "test_support/files.h"
#include "velmora/core/imported_user_list.h"
#include "velmora/core/update_script_writer.h"

namespace {

using Clock = std::chrono::steady_clock;
using powershell_testing::LdapClient;

constexpr int kRuns = 3;
constexpr int kChangedEvery = 100;  // 1 %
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

double Seconds(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

std::string LastLine(const std::string& output)
{
    std::string_view text = output;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
    const std::size_t end = text.rfind('\n');
    return std::string(end == std::string_view::npos ? text : text.substr(end + 1));
}

class Directory {
public:
    Directory()
        : base_(Setting("STANDORT_VERZEICHNIS_BASIS")),
          server_(Setting("STANDORT_VERZEICHNIS_SERVER")),
          serviceTickets_(Setting("STANDORT_VERZEICHNIS_DIENST_TICKETS")),
          administrator_(server_, static_cast<unsigned>(std::stoul(Setting("STANDORT_VERZEICHNIS_PORT"))))
    {
    }

    const std::string& Server() const { return server_; }
    const std::string& ServiceTickets() const { return serviceTickets_; }
    const LdapClient& Administrator() const { return administrator_; }

    // Each count's users live under a unit of their own.
    std::string Unit(int users) const { return "OU=Bench" + std::to_string(users) + ",OU=Benutzer," + base_; }
    std::string Dn(int users, int user) const
    {
        return "CN=Bench" + std::to_string(users) + " Nutzer" + std::to_string(user) + "," + Unit(users);
    }

private:
    std::string base_;
    std::string server_;
    std::string serviceTickets_;
    LdapClient administrator_;
};

std::string Title(int user, bool changed)
{
    return std::string(changed ? "Leiter " : "Referent ") + std::to_string(user % 7);
}

// What the directory holds for `user` before every run.
powershell_testing::Attributes Original(int user)
{
    return {{"objectClass", {"user"}},
            {"sn", {"Nutzer" + std::to_string(user)}},
            {"givenName", {"Bench"}},
            {"title", {Title(user, false)}},
            {"department", {"Abteilung " + std::to_string(user % 13)}},
            {"telephoneNumber", {"+49 30 " + std::to_string(100000 + user)}}};
}

// The list of `users` users; with `changedEvery`, every such user's title
// differs from what the directory holds.
std::string List(const Directory& directory, int users, int changedEvery)
{
    std::string list = "Name;Vorname;Titel;Abteilung;Telefon;Mobil;Fax;Bemerkung;DN\r\n";
    for (int user = 0; user < users; ++user)
        list += "Nutzer" + std::to_string(user) + ";Bench;" + Title(user, changedEvery > 0 && user % changedEvery == 0) +
                ";Abteilung " + std::to_string(user % 13) + ";+49 30 " + std::to_string(100000 + user) + ";;;;" +
                directory.Dn(users, user) + "\r\n";
    return list;
}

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

struct Run {
    double seconds;
    std::string lastLine;
};

struct Case {
    const char* list;
    const char* interpreter;
    int changedEvery;
    std::string script;
    std::vector<Run> runs;
};

class Bench {
public:
    Bench(const Directory& directory, std::string pwsh, std::vector<std::string> runVbScript)
        : directory_(directory), pwsh_(std::move(pwsh)), runVbScript_(std::move(runVbScript))
    {
    }

    void Measure(int users) const
    {
        CreateUsers(users);
        const test_support::TempDir folder;
        std::vector<Case> cases;
        for (const int changedEvery : {0, kChangedEvery}) {
            const char* name = changedEvery == 0 ? "unchanged" : "1 % changed";
            const std::string stem = folder.Path(changedEvery == 0 ? "unveraendert" : "geaendert");
            test_support::WriteBytes(stem + ".csv", List(directory_, users, changedEvery));
            WriteScript(stem + ".csv", stem + ".ps1", velmora::ScriptStyle::kPowerShell);
            cases.push_back({name, "PowerShell 7", changedEvery, stem + ".ps1", {}});
            if (users <= kVbScriptUsers && !runVbScript_.empty()) {
                WriteScript(stem + ".csv", stem + ".vbs", velmora::ScriptStyle::kOnlyChanges);
                cases.push_back({name, "VBScript (cscript)", changedEvery, stem + ".vbs", {}});
            }
        }
        const std::string loadBefore = LoadAverage();
        // Alternating, so that all see the same state of the machine.
        for (int round = 0; round < kRuns; ++round) {
            for (Case& c : cases) {
                Restore(users);
                c.runs.push_back(c.script.ends_with(".ps1") ? RunPowerShell(c.script) : RunVbScript(c.script));
            }
        }
        std::printf("%d users: load average %s before the runs, %s after\n", users, loadBefore.c_str(),
                    LoadAverage().c_str());
        for (const Case& c : cases) Print(users, c);
        for (std::size_t i = 0; i + 1 < cases.size(); i += 2)
            if (cases[i + 1].script.ends_with(".vbs"))
                std::printf("%6d users, %-12s the VBScript's best time against PowerShell's: %.1f times%s\n", users,
                            cases[i].list, Best(cases[i + 1]) / Best(cases[i]),
                            cases[i].changedEvery == 0 ? " (goal: at least 5)" : "");
        if (users > kVbScriptUsers)
            std::printf("%6d users: VBScript left out (about 6 ms a user, one run would take %.0f min)\n", users,
                        users * 0.006 / 60);
        std::fflush(stdout);
    }

private:
    void CreateUsers(int users) const
    {
        const Clock::time_point start = Clock::now();
        const LdapClient& client = directory_.Administrator();
        client.Add(directory_.Unit(users), {{"objectClass", {"organizationalUnit"}}});
        for (int user = 0; user < users; ++user) client.Add(directory_.Dn(users, user), Original(user));
        std::printf("%d users created in %.1f s\n", users, Seconds(start));
        std::fflush(stdout);
    }

    // The users the 1 % list changes get their titles back.
    void Restore(int users) const
    {
        for (int user = 0; user < users; user += kChangedEvery)
            directory_.Administrator().Replace(directory_.Dn(users, user), {{"title", Title(user, false)}});
    }

    Run RunPowerShell(const std::string& script) const
    {
        const Clock::time_point start = Clock::now();
        const powershell_testing::ProcessRun run =
            powershell_testing::RunPowerShellScript(pwsh_, script, directory_.ServiceTickets(),
                                                    {"-Server", directory_.Server()});
        const double seconds = Seconds(start);
        if (run.exitCode != 0)
            throw std::runtime_error("the PowerShell script ended with " + std::to_string(run.exitCode) + ": " +
                                     LastLine(run.output) + run.error);
        return {seconds, LastLine(run.output)};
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

    static double Best(const Case& c)
    {
        return std::min_element(c.runs.begin(), c.runs.end(), [](const Run& a, const Run& b) {
                   return a.seconds < b.seconds;
               })->seconds;
    }

    static void Print(int users, const Case& c)
    {
        std::vector<double> seconds;
        for (const Run& run : c.runs) seconds.push_back(run.seconds);
        std::sort(seconds.begin(), seconds.end());
        std::string all;
        for (const Run& run : c.runs) {
            char text[16];
            std::snprintf(text, sizeof text, "%s%.2f", all.empty() ? "" : " / ", run.seconds);
            all += text;
        }
        std::printf("%6d users, %-12s %-21s best %7.2f s, median %7.2f s (%s s)  %5.2f ms/user  last line: %s\n",
                    users, c.list, c.interpreter, seconds.front(), seconds[seconds.size() / 2], all.c_str(),
                    seconds.front() * 1000.0 / users, c.runs.back().lastLine.c_str());
    }

    const Directory& directory_;
    std::string pwsh_;
    std::vector<std::string> runVbScript_;
};

}  // namespace

int main(int argc, char** argv)
{
    try {
        if (argc < 2) {
            std::fprintf(stderr, "usage: velmora_powershell_bench PWSH [USERS...] [-- RUN_VBSCRIPT...]\n");
            return 2;
        }
        std::vector<int> counts;
        std::vector<std::string> runVbScript;
        int i = 2;
        for (; i < argc && std::string_view(argv[i]) != "--"; ++i) counts.push_back(std::stoi(argv[i]));
        for (++i; i < argc; ++i) runVbScript.emplace_back(argv[i]);
        if (counts.empty()) counts = {1'000, 10'000, 100'000};
        const Directory directory;
        const Bench bench(directory, argv[1], runVbScript);
        for (const int users : counts) bench.Measure(users);
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "velmora_powershell_bench: %s\n", error.what());
        return 1;
    }
}
