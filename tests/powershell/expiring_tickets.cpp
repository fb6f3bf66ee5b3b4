#include "expiring_tickets.h"

#include <cstdio>
#include <ctime>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace powershell_testing {

namespace {

using namespace std::chrono_literals;

// One base search of the root entry per line ldapsearch reads.
constexpr const char* kRequest = "(objectClass=*)\n";
// ldapsearch ends at the first refusal with its code as the exit code.
constexpr int kUnavailable = 52;

// The end of the cache's ticket for `service`, from klist's line for it,
// written in UTC in the C locale: "12/18/26 06:07:23  12/18/26 06:07:43  ldap/...".
ExpiringTickets::Clock::time_point TicketEnd(const std::string& cache, const std::string& service)
{
    const ProcessRun klist = RunProcess({KLIST_PATH, "-c", cache}, {"LC_ALL=C", "TZ=UTC0"});
    if (klist.exitCode != 0) throw std::runtime_error("klist failed: " + klist.output + klist.error);
    std::istringstream lines(klist.output);
    for (std::string line; std::getline(lines, line);) {
        std::tm start{}, end{};
        char principal[256] = {};
        if (std::sscanf(line.c_str(), "%d/%d/%d %d:%d:%d %d/%d/%d %d:%d:%d %255s", &start.tm_mon, &start.tm_mday,
                        &start.tm_year, &start.tm_hour, &start.tm_min, &start.tm_sec, &end.tm_mon, &end.tm_mday,
                        &end.tm_year, &end.tm_hour, &end.tm_min, &end.tm_sec, principal) != 13 ||
            service != principal)
            continue;
        end.tm_mon -= 1;
        end.tm_year += 100;  // two digits, this century
        return ExpiringTickets::Clock::from_time_t(timegm(&end));
    }
    throw std::runtime_error("no ticket for " + service + " in " + cache + ":\n" + klist.output);
}

}  // namespace

ExpiringTickets::ExpiringTickets(const std::string& server, unsigned port, const std::string& account,
                                 const std::string& password, std::chrono::seconds lifetime)
    : cache_("FILE:" + dir_.Path("tickets"))
{
    const std::string service = "ldap/" + server + account.substr(account.find('@'));
    ChildProcess kinit({KINIT_PATH, "-S", service, "-l", std::to_string(lifetime.count()) + "s", account},
                       {"KRB5CCNAME=" + cache_}, ChildProcess::Input::kPipe);
    kinit.WriteInput(password + "\n");
    const ProcessRun got = kinit.Wait();
    if (got.exitCode != 0) throw std::runtime_error("kinit -S " + service + " failed: " + got.output + got.error);
    end_ = TicketEnd(cache_, service);

    // Line-buffered, so that each answer shows at once.
    session_.emplace(std::vector<std::string>{STDBUF_PATH, "-oL", LDAPSEARCH_PATH, "-LLL", "-Q", "-Y", "GSSAPI", "-H",
                                              "ldap://" + server + ":" + std::to_string(port), "-s", "base", "-b", "",
                                              "-f", "-", "currentTime"},
                     std::vector<std::string>{"KRB5CCNAME=" + cache_}, ChildProcess::Input::kPipe);
    session_->WriteInput(kRequest);
    if (!session_->WaitForOutput("currentTime:", lifetime))
        throw std::runtime_error("no session with the ticket before its end: " + session_->Wait().error);
}

ExpiringTickets::~ExpiringTickets() = default;

void ExpiringTickets::WaitForEnd()
{
    if (!session_) return;
    while (Clock::now() < end_ + 1s) std::this_thread::sleep_for(50ms);
    session_->WriteInput(kRequest);
    // Without further input it ends after this request's answer.
    const ProcessRun asked = session_->Wait();
    session_.reset();
    if (asked.exitCode != kUnavailable)
        throw std::runtime_error("the server still answers a session of the ticket after its end (ldapsearch exit code " +
                                 std::to_string(asked.exitCode) + "): " + asked.error);
}

}  // namespace powershell_testing
