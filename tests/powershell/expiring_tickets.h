#pragma once
// A Kerberos ticket cache of the service account whose sessions the tests'
// server ends a short, known time after the cache was made, for tests of a
// run whose session dies in the middle.
//
// The cache holds one ticket only, for the server's LDAP service, got
// straight from the password (kinit -S, no ticket-granting ticket): the KDC
// gives such a ticket the lifetime asked for, however short, while it
// refuses a service ticket asked for with a ticket-granting ticket that has
// two minutes or less left. The server ends a session bound with it when
// the ticket ends: at the bind it sets the session's end to the bind's
// moment plus the ticket's whole seconds left, so within the second after
// End(). From then on it answers the session's next request with
// "unavailable" (52), sent as a notice of disconnection, and closes the
// connection. Nothing of the server changes: other caches and sessions are
// unaffected.

#include <chrono>
#include <optional>
#include <string>

#include "powershell_process.h"
#include "test_support/files.h"

namespace powershell_testing {

class ExpiringTickets {
public:
    using Clock = std::chrono::system_clock;

    // Gets the ticket of `account` (name@REALM) with `password` for the LDAP
    // service of `server`, ending `lifetime` from now, and binds a session
    // of its own with it (OpenLDAP's ldapsearch, asked again at the end).
    // Throws std::runtime_error.
    ExpiringTickets(const std::string& server, unsigned port, const std::string& account,
                    const std::string& password, std::chrono::seconds lifetime);
    ~ExpiringTickets();
    ExpiringTickets(const ExpiringTickets&) = delete;
    ExpiringTickets& operator=(const ExpiringTickets&) = delete;

    // The cache as KRB5CCNAME names it.
    const std::string& Cache() const { return cache_; }
    // The ticket's end, to the second: the server answers every session
    // bound with it before this moment.
    Clock::time_point End() const { return end_; }
    bool Ended() const { return Clock::now() >= end_; }
    // Returns once the server has ended every session bound with the
    // ticket: a second after End(), when the server refuses this object's
    // own session with 52. Throws std::runtime_error when it answers it.
    void WaitForEnd();

private:
    test_support::TempDir dir_;
    std::string cache_;
    Clock::time_point end_;
    std::optional<ChildProcess> session_;
};

}  // namespace powershell_testing
