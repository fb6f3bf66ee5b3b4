// A Kerberos session that ends in the middle of a run, as the service
// account's ticket expires, ends the run as a lost connection does: the
// server answers the next request with "unavailable" (52) and closes the
// connection, and the run sends nothing more on it.
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "expiring_tickets.h"
#include "script_run.h"

namespace {

using namespace powershell_testing;
using namespace std::chrono_literals;

// How long a test waits for what a run shows: long enough for a busy machine.
constexpr auto kPatience = 300s;
// PowerShell's exit code after a segmentation fault.
constexpr int kCrashed = 128 + SIGSEGV;

std::string Prompt(int line, const std::string& dn)
{
    return "Zeile " + std::to_string(line) + " (" + dn + ") \u00e4ndern?";
}

class ExpiredTicket : public PowerShellRun {};

// -Confirm holds the run at its second user until the session has ended.
TEST_F(ExpiredTicket, ASessionEndedMidRunEndsTheRunWithTheUsersBeforeChanged)
{
    // The run must bind and change its first user while the ticket lasts
    // (1.6 s after kinit here, beside other builds); on a machine too busy
    // for that, it goes again with a longer ticket.
    for (auto lifetime = 6s;; lifetime *= 2) {
        ASSERT_LE(lifetime, kPatience) << "the run never changed its first user before its ticket ended";
        const std::string round = std::to_string(lifetime.count());
        const std::vector<std::string> dns = ConvertNewTitles({"Anna " + round, "Bernd " + round, "Clara " + round});
        ExpiringTickets tickets = directory_->ExpiringServiceTickets(lifetime);
        ChildProcess script = StartScript({"-Confirm"}, tickets.Cache());
        if (!script.WaitForOutput(Prompt(2, dns[0]), kPatience)) {
            ASSERT_TRUE(tickets.Ended()) << script.Output();
            continue;
        }
        script.WriteInput("y\n");
        const bool askedAgain = script.WaitForOutput(Prompt(3, dns[1]), kPatience);
        if (tickets.Ended()) continue;
        ASSERT_TRUE(askedAgain) << script.Output();

        tickets.WaitForEnd();
        script.WriteInput("a\n");
        const ProcessRun run = script.Wait();

        EXPECT_EQ(run.exitCode, 3) << (run.exitCode == kCrashed ? "PowerShell crashed (segmentation fault)\n" : "")
                                   << run.output << run.error;
        // Bernd's second read met the ended session: nothing was sent for him.
        const std::vector<std::string> output = Lines(run.output);
        ASSERT_GE(output.size(), 2u) << run.output;
        EXPECT_TRUE(output[output.size() - 2].starts_with("Verbindung zum Verzeichnis verloren (LDAP-Fehler 52 (unavailable)"))
            << run.output;
        EXPECT_EQ(output.back(), "Abgebrochen: 1 Benutzer ge\u00e4ndert, 0 vielleicht ge\u00e4ndert, 2 nicht versucht, "
                                 "0 unver\u00e4ndert, 0 mit Fehlern.");
        const std::string record = PreviousList(run.output);
        ASSERT_FALSE(record.empty()) << run.output;
        EXPECT_EQ(PreviousRows(record), std::vector<std::string>{"\"" + dns[0] + "\";\"title\";\"alt\";\"neu\""});
        EXPECT_EQ(directory_->ReadUser(dns[0]).at("title"), "neu");
        EXPECT_EQ(directory_->ReadUser(dns[1]).at("title"), "alt");
        EXPECT_EQ(directory_->ReadUser(dns[2]).at("title"), "alt");
        return;
    }
}

}  // namespace
