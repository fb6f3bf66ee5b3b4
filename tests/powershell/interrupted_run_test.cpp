// A run never waits for ever, and a connection that gets no answer ends
// the run: the server never answers, stops answering in the middle, or is
// killed there.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "script_run.h"

namespace {

using namespace powershell_testing;
using namespace std::chrono_literals;

// How long a test waits for what a run shows: long enough for a busy machine.
constexpr auto kPatience = 300s;

// A TCP port on loopback that takes connections and never answers: the
// kernel completes them in the listen queue, nobody reads.
class SilentListener {
public:
    SilentListener() : socket_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0))
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (socket_ < 0 || ::bind(socket_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            ::listen(socket_, 16) != 0 || ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            throw std::runtime_error("no listening socket");
        port_ = ntohs(address.sin_port);
    }
    ~SilentListener() { ::close(socket_); }
    SilentListener(const SilentListener&) = delete;
    SilentListener& operator=(const SilentListener&) = delete;

    unsigned Port() const { return port_; }

private:
    int socket_;
    unsigned port_ = 0;
};

// Stops the server while it lives; the server goes on afterwards, whatever
// the test's outcome.
class StoppedServer {
public:
    explicit StoppedServer(pid_t server) : server_(server) { ::kill(server_, SIGSTOP); }
    ~StoppedServer() { ::kill(server_, SIGCONT); }
    StoppedServer(const StoppedServer&) = delete;
    StoppedServer& operator=(const StoppedServer&) = delete;

private:
    pid_t server_;
};

// The figures of an "Abgebrochen:" line, -1 where it has none.
struct CutShort {
    int changed = -1;
    int maybeChanged = -1;
    int notTried = -1;
};

CutShort ReadCutShort(const std::string& line)
{
    CutShort figures;
    std::sscanf(line.c_str(), "Abgebrochen: %d Benutzer ge\u00e4ndert, %d vielleicht ge\u00e4ndert, %d nicht versucht",
                &figures.changed, &figures.maybeChanged, &figures.notTried);
    return figures;
}

class InterruptedRun : public PowerShellRun {};

TEST_F(InterruptedRun, ABindThatGetsNoAnswerEndsWithinTheBoundAndChangesNothing)
{
    const std::string dn = directory_->Dn("Vera Var");
    directory_->AddUser(dn, {{"sn", "alt"}});
    Convert(Utf8List({ListLine({"neu", "", "", "", "", "", ""}, dn)}));
    const SilentListener silent;
    const std::string server = "dc01.firma.de:" + std::to_string(silent.Port());

    const ProcessRun run = RunPowerShellScript(PWSH_PATH, script_, directory_->ServiceTickets(),
                                               {"-Server", server, "-TimeoutSec", "3"});

    EXPECT_EQ(run.exitCode, 2) << run.output << run.error;
    EXPECT_EQ(Lines(run.output),
              (std::vector<std::string>{"Anmeldung am Verzeichnis nicht m\u00f6glich (" + server +
                                            "): keine Antwort des Servers binnen 3 s",
                                        "Nichts ge\u00e4ndert."}))
        << run.error;
    EXPECT_EQ(directory_->ReadUser(dn), (UserValues{{"sn", "alt"}}));
}

// The server stops answering after the first user; -Confirm is the test's
// hook to stop it at a known point.
TEST_F(InterruptedRun, AServerThatStopsAnsweringEndsTheRunWithTheRestNotTried)
{
    const std::vector<std::string> dns = ConvertNewTitles({"Anna", "Bernd", "Clara"});

    ProcessRun run;
    {
        ChildProcess script = StartScript({"-Confirm", "-TimeoutSec", "3"});
        ASSERT_TRUE(script.WaitForOutput("Zeile 2 (" + dns[0] + ") \u00e4ndern?", kPatience)) << script.Output();
        script.WriteInput("y\n");
        ASSERT_TRUE(script.WaitForOutput("Zeile 3 (" + dns[1] + ") \u00e4ndern?", kPatience)) << script.Output();
        const StoppedServer stopped(directory_->ServerProcess());
        script.WriteInput("a\n");
        run = script.Wait();
    }

    EXPECT_EQ(run.exitCode, 3) << run.output << run.error;
    const std::vector<std::string> output = Lines(run.output);
    EXPECT_NE(std::find(output.begin(), output.end(), "Zeile 2 (" + dns[0] + "): title \"alt\" -> \"neu\""),
              output.end())
        << run.output;
    EXPECT_NE(std::find(output.begin(), output.end(),
                        "Verbindung zum Verzeichnis verloren (keine Antwort des Servers binnen 3 s): 2 Benutzer nicht "
                        "versucht."),
              output.end())
        << run.output;
    EXPECT_EQ(LastLine(run.output), "Abgebrochen: 1 Benutzer ge\u00e4ndert, 0 vielleicht ge\u00e4ndert, 2 nicht "
                                    "versucht, 0 unver\u00e4ndert, 0 mit Fehlern.");
    EXPECT_EQ(PreviousRows(PreviousList(run.output)).size(), 1u);
    EXPECT_EQ(directory_->ReadUser(dns[0]).at("title"), "neu");
    EXPECT_EQ(directory_->ReadUser(dns[1]).at("title"), "alt");
    EXPECT_EQ(directory_->ReadUser(dns[2]).at("title"), "alt");
}

// Killed in the middle of many changes: a previous-values row for every
// changed user and at most the one without an answer, none for the users
// not tried, so that going back leaves a later edit of those alone.
TEST_F(InterruptedRun, AServerKilledMidRunLeavesRowsOnlyForWhatMayHaveChanged)
{
    // Enough users that the run is still busy when the server is killed.
    constexpr int kUsers = 1000;
    std::vector<std::string> dns, lines;
    for (int user = 0; user < kUsers; ++user) {
        dns.push_back(directory_->Dn("Nutzer " + std::to_string(user)));
        directory_->AddUser(dns.back(), {{"sn", "Nutzer"}, {"title", "alt"}});
        lines.push_back(ListLine({"Nutzer", "", "neu", "", "", "", ""}, dns.back()));
    }
    Convert(Utf8List(lines));

    // Every user changes: a first import, which the change limit would stop.
    ChildProcess script = StartScript({"-TimeoutSec", "30", "-ChangeLimit", std::to_string(kUsers)});
    // Once the run changed its 30th user.
    ASSERT_TRUE(script.WaitForOutput("Zeile 31 (" + dns[29] + "): title", kPatience)) << script.Output();
    ::kill(directory_->ServerProcess(), SIGKILL);
    const ProcessRun run = script.Wait();

    EXPECT_EQ(run.exitCode, 3) << run.output << run.error;
    EXPECT_EQ(run.output.find("Success"), std::string::npos) << run.output;
    const CutShort figures = ReadCutShort(LastLine(run.output));
    ASSERT_GE(figures.changed, 30) << run.output;
    EXPECT_LE(figures.maybeChanged, 1);
    EXPECT_EQ(figures.changed + figures.maybeChanged + figures.notTried, kUsers) << LastLine(run.output);
    const std::string previous = PreviousList(run.output);
    ASSERT_EQ(PreviousRows(previous).size(), static_cast<std::size_t>(figures.changed + figures.maybeChanged));

    // The server back, a user the run did not try edited, then going back.
    const ChildProcess server(directory_->ServerCommand());
    directory_.reset();
    for (const auto deadline = std::chrono::steady_clock::now() + kPatience; !directory_;) {
        try {
            directory_.emplace();
        } catch (const LdapError&) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the server did not come back";
            std::this_thread::sleep_for(200ms);
        }
    }
    const std::string untouched = dns.back();
    directory_->Client().Replace(untouched, {{"title", "sp\u00e4ter"}});
    ConvertRecord(previous, dir_.Path("zurueck.ps1"));
    const ProcessRun back = Run();

    EXPECT_EQ(back.exitCode, 0) << back.output << back.error;
    EXPECT_EQ(directory_->ReadUser(dns.front()).at("title"), "alt");
    EXPECT_EQ(directory_->ReadUser(untouched).at("title"), "sp\u00e4ter");
}

}  // namespace
