#pragma once
// The tests' directory server as a PowerShell test sees it: the settings the
// server script (directory-server.sh) hands over in the environment, an
// administrator's connection (from the administrator's ticket, the
// process's default), and an organizational unit of the test's own under
// OU=Benutzer, where the service account may change users.

#include <sys/types.h>

#include <map>
#include <string>
#include <vector>

#include "expiring_tickets.h"
#include "ldap_client.h"
#include "powershell_process.h"

namespace powershell_testing {

struct Account {
    std::string name;
    std::string password;
};

// The seven attributes a user list sets, in the order of its columns.
inline constexpr const char* kListAttributes[7] = {"sn",     "givenname", "title", "department", "telephonenumber",
                                                   "mobile", "facsimiletelephonenumber"};

// Of the seven, those that are set, by their names in lower case.
using UserValues = std::map<std::string, std::string>;

class ScriptDirectory {
public:
    // Throws std::runtime_error, naming the variable, when the tests do not
    // run under the server script.
    ScriptDirectory();
    ~ScriptDirectory();
    ScriptDirectory(const ScriptDirectory&) = delete;
    ScriptDirectory& operator=(const ScriptDirectory&) = delete;

    // The server's DNS name, with the port when it is not LDAP's own: what
    // an administrator gives as -Server.
    std::string Server() const;
    const Account& Administrator() const { return administrator_; }
    const Account& ServiceAccount() const { return serviceAccount_; }
    // A Kerberos ticket cache of the service account, as kinit leaves it.
    const std::string& ServiceTickets() const { return serviceTickets_; }
    // A cache of the service account whose sessions the server ends
    // `lifetime` from now (see ExpiringTickets).
    ExpiringTickets ExpiringServiceTickets(std::chrono::seconds lifetime) const;
    // The server's process, and the command that starts it again once it
    // was killed.
    pid_t ServerProcess() const { return serverProcess_; }
    std::vector<std::string> ServerCommand() const;
    const LdapClient& Client() const { return client_; }

    // "CN=`name`," and this test's own unit.
    std::string Dn(const std::string& name) const;
    // Makes the user `dn` of this test's unit with exactly `values` of the seven.
    void AddUser(const std::string& dn, const UserValues& values);
    UserValues ReadUser(const std::string& dn) const;
    // The user's uSNChanged: it grows with every change the server makes.
    std::string ChangeNumber(const std::string& dn) const;
    // Denies the service account `right` ("RP" read, "WP" write) on the
    // user's `attribute`, by an ACE on the user itself, which goes before
    // the rights it inherits.
    void DenyServiceAccount(const std::string& dn, const std::string& attribute, const std::string& right) const;

private:
    std::string host_;
    unsigned port_;
    std::string base_;
    Account administrator_;
    Account serviceAccount_;
    std::string serviceTickets_;
    pid_t serverProcess_;
    std::string serverConfiguration_;
    LdapClient client_;
    std::string unit_;
};

}  // namespace powershell_testing
