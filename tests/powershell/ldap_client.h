#pragma once
// The tests' own LDAP client (OpenLDAP's), to set up users before a script
// runs and read back what it did. It binds as the production scripts do, by
// Kerberos (SASL GSSAPI) from the ticket cache that KRB5CCNAME names.
// Texts are UTF-8, values exactly as the server holds them.

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

struct ldap;

namespace powershell_testing {

// A request the server refused: its LDAP result code and its own text.
class LdapError : public std::runtime_error {
public:
    LdapError(int code, const std::string& text);
    int Code() const { return code_; }

private:
    int code_;
};

// Attribute values by attribute name, the names in lower case.
using Attributes = std::map<std::string, std::vector<std::string>>;

// One change of a modify: a value replaces the attribute's values, none
// removes them (no error when there are none).
struct Replacement {
    std::string attribute;
    std::optional<std::string> value;
};

class LdapClient {
public:
    // Binds to `server`:`port` with the ticket cache's account; throws LdapError.
    LdapClient(const std::string& server, unsigned port);
    ~LdapClient();
    LdapClient(const LdapClient&) = delete;
    LdapClient& operator=(const LdapClient&) = delete;

    // The named attributes of the object that are set; throws LdapError,
    // code 32 when there is no such object.
    Attributes Read(const std::string& dn, const std::vector<std::string>& names) const;
    // The named attributes of every object below `base` that `filter` finds.
    std::vector<Attributes> Search(const std::string& base, const std::string& filter,
                                   const std::vector<std::string>& names) const;
    // One modify request with all changes.
    void Replace(const std::string& dn, const std::vector<Replacement>& changes) const;
    void Add(const std::string& dn, const Attributes& attributes) const;
    void Delete(const std::string& dn) const;

private:
    [[noreturn]] void Fail(int code) const;
    std::vector<Attributes> Entries(const std::string& base, int scope, const std::string& filter,
                                    const std::vector<std::string>& names) const;

    ldap* ldap_ = nullptr;
};

}  // namespace powershell_testing
