#include "script_directory.h"

#include <cstdlib>
#include <stdexcept>
#include <vector>

namespace powershell_testing {

namespace {

std::string Setting(const char* name)
{
    const char* value = std::getenv(name);
    if (!value || !*value)
        throw std::runtime_error(std::string("Die Umgebungsvariable ") + name +
                                 " fehlt: die Verzeichnistests laufen nur mit dem Testserver "
                                 "(test_support/directory/directory-server.sh).");
    return value;
}

// Each test gets a unit of its own in the server's fresh directory, so no
// test meets another's users.
std::string NewUnit(const LdapClient& client)
{
    static int units = 0;
    const std::string unit =
        "OU=PowerShell" + std::to_string(++units) + ",OU=Benutzer," + Setting("STANDORT_VERZEICHNIS_BASIS");
    client.Add(unit, {{"objectClass", {"organizationalUnit"}}});
    return unit;
}

}  // namespace

ScriptDirectory::ScriptDirectory()
    : port_(static_cast<unsigned>(std::stoul(Setting("STANDORT_VERZEICHNIS_PORT")))),
      administrator_{Setting("STANDORT_VERZEICHNIS_ADMIN"), Setting("STANDORT_VERZEICHNIS_ADMIN_KENNWORT")},
      serviceAccount_{Setting("STANDORT_VERZEICHNIS_DIENST"), Setting("STANDORT_VERZEICHNIS_DIENST_KENNWORT")},
      client_(port_, administrator_.name, administrator_.password),
      unit_(NewUnit(client_))
{
}

ScriptDirectory::~ScriptDirectory() = default;

std::string ScriptDirectory::Server() const
{
    return port_ == 389 ? "127.0.0.1" : "127.0.0.1:" + std::to_string(port_);
}

std::string ScriptDirectory::Dn(const std::string& name) const
{
    return "CN=" + name + "," + unit_;
}

void ScriptDirectory::AddUser(const std::string& dn, const UserValues& values)
{
    // Account names are unique in the domain, which lives as long as the test program.
    static int users = 0;
    Attributes entry{{"objectClass", {"user"}}, {"sAMAccountName", {"psbenutzer" + std::to_string(++users)}}};
    for (const auto& [name, value] : values) entry[name] = {value};
    client_.Add(dn, entry);
}

UserValues ScriptDirectory::ReadUser(const std::string& dn) const
{
    UserValues user;
    for (const auto& [name, values] : client_.Read(dn, {std::begin(kListAttributes), std::end(kListAttributes)}))
        if (!values.empty()) user[name] = values.front();
    return user;
}

std::string ScriptDirectory::ChangeNumber(const std::string& dn) const
{
    const Attributes read = client_.Read(dn, {"uSNChanged"});
    const auto found = read.find("usnchanged");
    if (found == read.end() || found->second.empty()) throw std::runtime_error("no uSNChanged for " + dn);
    return found->second.front();
}

}  // namespace powershell_testing
