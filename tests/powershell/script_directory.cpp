/*
 * Turns the settings found in the environment into a live LDAP connection and a fresh
 * organizational unit, under which the tests then create, read and restrict users. Construction
 * does this in one go, so a missing setting or a refused unit means there is no object at all.
 * Users are written and read through the one LDAP client, while access rights go through
 * samba-tool, which needs the account's SID and the attribute's schema GUID as text. The helpers
 * at the top fetch and format those two binary values.
 */
#include "script_directory.h"

#include <cstdlib>
#include <stdexcept>
#include <vector>

namespace powershell_testing {

namespace {

// An empty variable counts as missing, so a setting that was exported without a value stops here,
// by name, and not later in a failed connection.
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
std::string NewUnit(const LdapClient& client, const std::string& base)
{
    // The count lasts as long as the process: the first test gets OU=PowerShell1, the next
    // OU=PowerShell2. A second process on the same directory would ask for the same names.
    static int units = 0;
    const std::string unit = "OU=PowerShell" + std::to_string(++units) + ",OU=Benutzer," + base;
    client.Add(unit, {{"objectClass", {"organizationalUnit"}}});
    return unit;
}

// A binary objectSid as SDDL writes it: S-1-5-21-...
std::string SidText(const std::string& sid)
{
    // The cast to unsigned char keeps bytes from 0x80 up from being sign-extended, and at() throws
    // on a SID shorter than its own count claims.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned long>(static_cast<unsigned char>(sid.at(i))); };
    unsigned long long authority = 0;
    // The six authority bytes are big-endian, unlike the parts after them: 00 00 00 00 00 05 gives
    // 5.
    for (std::size_t i = 2; i < 8; ++i) authority = (authority << 8) | byte(i);
    // Appended piece by piece: GCC 12 flags a literal plus a temporary string
    // with a false -Wrestrict.
    std::string text = "S-";
    text.append(std::to_string(byte(0))).append("-").append(std::to_string(authority));
    // Byte 1 holds the number of parts, each four bytes little-endian from offset 8 on: 15 00 00
    // 00 gives 21.
    for (std::size_t part = 0; part < byte(1); ++part) {
        const std::size_t at = 8 + 4 * part;
        const unsigned long value = byte(at) | (byte(at + 1) << 8) | (byte(at + 2) << 16) | (byte(at + 3) << 24);
        text.append("-").append(std::to_string(value));
    }
    return text;
}

// A binary GUID as SDDL writes it: its first three parts little-endian.
std::string GuidText(const std::string& guid)
{
    // Byte positions in the order they are printed, -1 standing for a hyphen. The bytes 00 01 02
    // to 0f come out as 03020100-0504-0706-0809-0a0b0c0d0e0f.
    static constexpr int kOrder[] = {3, 2, 1, 0, -1, 5, 4, -1, 7, 6, -1, 8, 9, -1, 10, 11, 12, 13, 14, 15};
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    for (const int at : kOrder) {
        if (at < 0) {
            text += '-';
            continue;
        }
        const auto value = static_cast<unsigned char>(guid.at(static_cast<std::size_t>(at)));
        text += kDigits[value >> 4];
        text += kDigits[value & 15];
    }
    return text;
}

// Insists on a single entry, so an ambiguous name fails like an unknown one. The callers request
// attributes in mixed case but look them up here in lower case.
std::string Only(const std::vector<powershell_testing::Attributes>& entries, const std::string& attribute,
                 const std::string& what)
{
    if (entries.size() != 1 || !entries.front().contains(attribute) || entries.front().at(attribute).empty())
        throw std::runtime_error("not found: " + what);
    return entries.front().at(attribute).front();
}

}  // namespace

// Members are initialized in the order the class declares them: client_ needs host_ and port_, and
// unit_ needs client_ and base_. Reordering the declarations would break this.
ScriptDirectory::ScriptDirectory()
    : host_(Setting("STANDORT_VERZEICHNIS_SERVER")),
      port_(static_cast<unsigned>(std::stoul(Setting("STANDORT_VERZEICHNIS_PORT")))),
      base_(Setting("STANDORT_VERZEICHNIS_BASIS")),
      administrator_{Setting("STANDORT_VERZEICHNIS_ADMIN"), Setting("STANDORT_VERZEICHNIS_ADMIN_KENNWORT")},
      serviceAccount_{Setting("STANDORT_VERZEICHNIS_DIENST"), Setting("STANDORT_VERZEICHNIS_DIENST_KENNWORT")},
      serviceTickets_(Setting("STANDORT_VERZEICHNIS_DIENST_TICKETS")),
      serverProcess_(static_cast<pid_t>(std::stol(Setting("STANDORT_VERZEICHNIS_PID")))),
      serverConfiguration_(Setting("STANDORT_VERZEICHNIS_KONFIGURATION")),
      client_(host_, port_),
      unit_(NewUnit(client_, base_))
{
}

ScriptDirectory::~ScriptDirectory() = default;

std::string ScriptDirectory::Server() const
{
    return port_ == 389 ? host_ : host_ + ":" + std::to_string(port_);
}

ExpiringTickets ScriptDirectory::ExpiringServiceTickets(std::chrono::seconds lifetime) const
{
    return ExpiringTickets(host_, port_, serviceAccount_.name, serviceAccount_.password, lifetime);
}

// The death signal ends a restarted server together with the test that started it, and the single
// process model leaves one process to kill. ServerProcess() keeps the first server's number after
// a restart.
std::vector<std::string> ScriptDirectory::ServerCommand() const
{
    return {"/usr/bin/setpriv", "--pdeathsig", "KILL", "/usr/sbin/samba", "--foreground", "--no-process-group",
            "-M",           "single",      "-s",   serverConfiguration_};
}

// The name goes in as it is, so a comma or another character special to a DN must already be
// escaped.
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
    // Attributes without a value are left out, as Expected() leaves out empty fields, so the two
    // maps compare directly.
    for (const auto& [name, values] : client_.Read(dn, {std::begin(kListAttributes), std::end(kListAttributes)}))
        if (!values.empty()) user[name] = values.front();
    return user;
}

void ScriptDirectory::DenyServiceAccount(const std::string& dn, const std::string& attribute,
                                         const std::string& right) const
{
    const std::string account = serviceAccount_.name.substr(0, serviceAccount_.name.find('@'));
    const std::string sid =
        SidText(Only(client_.Search(base_, "(sAMAccountName=" + account + ")", {"objectSid"}), "objectsid", account));
    const std::string guid = GuidText(Only(client_.Search("CN=Schema,CN=Configuration," + base_,
                                                          "(lDAPDisplayName=" + attribute + ")", {"schemaIDGUID"}),
                                           "schemaidguid", attribute));
    // The ACE reads: object deny, no flags, the right, the attribute's GUID, no inherited type,
    // the account's SID. No account is passed, so the process's default ticket must be one that
    // may change the user's access rights.
    const ProcessRun run =
        RunProcess({"/usr/bin/samba-tool", "dsacl", "set", "-H", "ldap://" + Server(), "--use-kerberos=required",
                    "--objectdn=" + dn, "--action=deny", "--sddl=(OD;;" + right + ";" + guid + ";;" + sid + ")"});
    // Going on would let a test run with the right still granted.
    if (run.exitCode != 0) throw std::runtime_error("samba-tool dsacl set failed: " + run.output + run.error);
}

// The number comes back as text: compare it for equality, since as strings "999" sorts after
// "1000".
std::string ScriptDirectory::ChangeNumber(const std::string& dn) const
{
    const Attributes read = client_.Read(dn, {"uSNChanged"});
    const auto found = read.find("usnchanged");
    if (found == read.end() || found->second.empty()) throw std::runtime_error("no uSNChanged for " + dn);
    return found->second.front();
}

}  // namespace powershell_testing
