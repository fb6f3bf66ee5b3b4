#pragma once
// A connection to the tests' directory server over Windows' LDAP client
// (Wine's wldap32). It only ever speaks to the loopback address.

#include <map>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

struct ldap;
struct ldapmsg;

namespace directory_testing {

// A request the server refused: its LDAP result code and its own text.
class LdapError : public std::runtime_error {
public:
    LdapError(unsigned long code, std::wstring serverText);
    unsigned long Code() const { return code_; }
    const std::wstring& ServerText() const { return serverText_; }

private:
    unsigned long code_;
    std::wstring serverText_;
};

// One change of a modify: a value replaces the attribute's values, no value
// removes them all.
struct AttributeChange {
    std::wstring attribute;
    std::optional<std::wstring> value;
};

// Attribute values by attribute name, the names in lower case.
using Attributes = std::map<std::wstring, std::vector<std::wstring>>;

class LdapConnection {
public:
    // Binds with a simple bind to 127.0.0.1:`port`; throws LdapError.
    LdapConnection(unsigned port, const std::wstring& account, const std::wstring& password);
    ~LdapConnection();
    LdapConnection(const LdapConnection&) = delete;
    LdapConnection& operator=(const LdapConnection&) = delete;

    // The named attributes of the object, only those that are set ("*" for
    // all); throws LdapError, code 32 when there is no such object.
    Attributes Read(const std::wstring& dn, std::span<const std::wstring> names) const;
    // One modify with all changes; removing values that are not set is no
    // error (the permissive-modify control goes with every modify).
    void Modify(const std::wstring& dn, std::span<const AttributeChange> changes) const;
    void Add(const std::wstring& dn, const Attributes& attributes) const;

private:
    // Throws LdapError with the server's text, or the client's name for
    // `code` where Wine's client keeps no text: it gives the server's text
    // only with a search's result (its asynchronous calls and the
    // LDAP_OPT_SERVER_ERROR option do not work).
    [[noreturn]] void Fail(unsigned long code, std::wstring serverText = {}) const;
    std::wstring ServerText(ldapmsg* result) const;

    ldap* ldap_;
};

std::wstring Lowercase(std::wstring text);

}  // namespace directory_testing
