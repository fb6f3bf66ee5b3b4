/*
 * Prepares users in the tests' directory and reads them back over an administrator's connection,
 * configured from environment variables. SetUpUser first tries to create the user, along with the
 * units above it, and falls back to overwriting its attributes when it already exists. Both ways
 * leave the same seven attributes behind, which ReadUser returns.
 */
#include "directory_testing/test_directory.h"

#include <windows.h>
#include <winldap.h>

#include <stdexcept>
#include <vector>

#include "rtl/system.h"
#include "rtl/wide_text.h"

namespace directory_testing {

// The names must stay in lower case, since they are compared with the keys of UserAttributes and
// Read returns its names that way.
const std::wstring kListAttributes[7] = {L"sn",     L"givenname", L"title", L"department", L"telephonenumber",
                                         L"mobile", L"facsimiletelephonenumber"};

namespace {

std::wstring Setting(const char* name)
{
    const std::string value = rtl::EnvironmentVariable(name);
    if (value.empty())
        throw std::runtime_error(std::string("Die Umgebungsvariable ") + name +
                                 " fehlt: die Verzeichnistests laufen nur mit dem Testserver "
                                 "(test_support/directory/directory-server.sh).");
    return rtl::Utf8ToWide(value);
}

// The distinguished name without its first RDN: everything after the
// first comma that no backslash escapes.
std::wstring Parent(const std::wstring& dn)
{
    // From "CN=A\, B,OU=Benutzer,DC=firma,DC=de" this returns "OU=Benutzer,DC=firma,DC=de": the
    // backslash skips the comma after it.
    for (std::size_t i = 0; i < dn.size(); ++i) {
        if (dn[i] == L'\\')
            ++i;
        else if (dn[i] == L',')
            return dn.substr(i + 1);
    }
    return {};
}

}  // namespace

// Members are initialized in the order of their declaration, so connection_ must stay declared
// after port_ and administrator_, which it uses.
TestDirectory::TestDirectory()
    : port_(static_cast<unsigned>(std::stoul(Setting("STANDORT_VERZEICHNIS_PORT")))),
      base_(Setting("STANDORT_VERZEICHNIS_BASIS")),
      administrator_{Setting("STANDORT_VERZEICHNIS_ADMIN"), Setting("STANDORT_VERZEICHNIS_ADMIN_KENNWORT")},
      serviceAccount_{Setting("STANDORT_VERZEICHNIS_DIENST"), Setting("STANDORT_VERZEICHNIS_DIENST_KENNWORT")},
      connection_(port_, administrator_.name, administrator_.password)
{
}

void TestDirectory::CreateUnitsAbove(const std::wstring& dn)
{
    const std::wstring parent = Parent(dn);
    // Ends the recursion at the domain itself, compared without regard to case as distinguished
    // names are, or when nothing is left above.
    if (parent.empty() || _wcsicmp(parent.c_str(), base_.c_str()) == 0) return;
    // Higher units come first, as a server refuses an entry whose parent is missing: for
    // "CN=x,OU=A,OU=B" under the base, OU=B is added before OU=A.
    CreateUnitsAbove(parent);
    try {
        connection_.Add(parent, {{L"objectClass", {L"organizationalUnit"}}});
    } catch (const LdapError& error) {
        if (error.Code() != LDAP_ALREADY_EXISTS) throw;
    }
}

void TestDirectory::SetUpUser(const std::wstring& dn, const UserAttributes& attributes)
{
    try {
        CreateUser(dn, attributes);
    } catch (const LdapError& error) {
        // This can only mean the user entry, because CreateUnitsAbove deals with existing units
        // itself.
        if (error.Code() != LDAP_ALREADY_EXISTS) throw;
        ResetUser(dn, attributes);
    }
}

void TestDirectory::CreateUser(const std::wstring& dn, const UserAttributes& attributes)
{
    CreateUnitsAbove(dn);
    // Account names are unique in the domain, which lives as long as the test program.
    static int usersCreated = 0;
    // The first user becomes testbenutzer1. A number is used up even when the Add fails, which
    // leaves gaps but no repeats.
    Attributes entry{{L"objectClass", {L"user"}},
                     {L"sAMAccountName", {L"testbenutzer" + std::to_wstring(++usersCreated)}}};
    for (const auto& [name, value] : attributes) entry[name] = {value};
    connection_.Add(dn, entry);
}

void TestDirectory::ResetUser(const std::wstring& dn, const UserAttributes& attributes)
{
    std::vector<AttributeChange> changes;
    for (const std::wstring& name : kListAttributes) {
        const auto value = attributes.find(name);
        // An attribute missing from the map becomes a removal, which also succeeds for one that
        // was not set, thanks to Modify's control.
        changes.push_back({name, value == attributes.end() ? std::nullopt : std::optional(value->second)});
    }
    connection_.Modify(dn, changes);
}

UserAttributes TestDirectory::ReadUser(const std::wstring& dn) const
{
    UserAttributes user;
    // Only the first value counts, and an attribute without values is left out, as UserAttributes
    // expects.
    for (auto& [name, values] : connection_.Read(dn, kListAttributes))
        if (!values.empty()) user[name] = values.front();
    return user;
}

}  // namespace directory_testing
