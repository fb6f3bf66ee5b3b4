#pragma once
// What the bridge's objects share in one run of a script: the connection to
// the tests' directory server, opened on the first bind as the account the
// script runs as, and the record of every call on the directory.

#include <memory>
#include <string>
#include <string_view>

#include "directory_testing/ldap_connection.h"

namespace directory_bridge {

class Session {
public:
    // The server's port and the script's account come from the environment
    // that the tests' server script sets (STANDORT_VERZEICHNIS_PORT,
    // STANDORT_VERZEICHNIS_KONTO and STANDORT_VERZEICHNIS_KENNWORT); the
    // record goes to the file STANDORT_VERZEICHNIS_PROTOKOLL names, if any.
    Session();

    // Throws ScriptError when there is no connection.
    const directory_testing::LdapConnection& Connection();

    // Appends one line to the record: the call, the object, what it names
    // and how it ended.
    void Record(std::wstring_view call, std::wstring_view dn, std::wstring_view detail, long outcome) const;

private:
    std::unique_ptr<directory_testing::LdapConnection> connection_;
    std::wstring recordPath_;
};

}  // namespace directory_bridge
