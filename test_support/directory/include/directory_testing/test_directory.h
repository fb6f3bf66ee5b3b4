#pragma once
// The tests' directory server as a test sees it: the settings that the
// server script (directory-server.sh) hands over in the environment, an
// administrator's connection, and users made and read back through it.

#include <map>
#include <string>

#include "directory_testing/ldap_connection.h"

namespace directory_testing {

struct Account {
    std::wstring name;
    std::wstring password;
};

// The seven attributes a user list sets, by their LDAP names in lower
// case; an attribute that is not set is missing.
using UserAttributes = std::map<std::wstring, std::wstring>;

// The attribute names, in the order of the list's columns.
extern const std::wstring kListAttributes[7];

class TestDirectory {
public:
    // Throws std::runtime_error, naming the variable, when the tests do not
    // run under the server script.
    TestDirectory();

    unsigned Port() const { return port_; }
    // The domain's naming context, "DC=firma,DC=de".
    const std::wstring& Base() const { return base_; }
    const Account& Administrator() const { return administrator_; }
    // A normal user that may change the users under OU=Benutzer and nothing else.
    const Account& ServiceAccount() const { return serviceAccount_; }

    // Makes the user `dn` hold exactly `attributes` of the seven: creates it,
    // with the organizational units above it that are missing, or clears
    // what `attributes` lacks.
    void SetUpUser(const std::wstring& dn, const UserAttributes& attributes);
    // The user's seven attributes as the directory holds them.
    UserAttributes ReadUser(const std::wstring& dn) const;

private:
    void CreateUser(const std::wstring& dn, const UserAttributes& attributes);
    void ResetUser(const std::wstring& dn, const UserAttributes& attributes);
    void CreateUnitsAbove(const std::wstring& dn);

    unsigned port_;
    std::wstring base_;
    Account administrator_;
    Account serviceAccount_;
    LdapConnection connection_;
};

}  // namespace directory_testing
