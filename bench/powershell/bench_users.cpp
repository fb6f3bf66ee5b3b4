/*
 * Builds benchmark users purely from a count and an index, so the LDIF that fills the directory
 * and the list compared with it agree without stored data. Both draw on the same helpers, and only
 * the title can differ, when a changed list is asked for. The same DN appears in both and ties a
 * list row to its entry.
 */
#include "bench_users.h"

#include <algorithm>
#include <stdexcept>
#include <string_view>

namespace bench_users {

namespace {

std::string Surname(int user)
{
    return "Nutzer" + std::to_string(user);
}

const char* const kGivenName = "Bench";

std::string Department(int user)
{
    return "Abteilung " + std::to_string(user % 13);
}

std::string Telephone(int user)
{
    return "+49 30 " + std::to_string(100000 + user);
}

// One "name: value" line. The values here are plain ASCII text, which LDIF
// takes as it is (RFC 2849's SAFE-STRING); anything else would need base64.
void AddLine(std::string& ldif, std::string_view name, std::string_view value)
{
    // After the name's colon, a second colon would announce base64 and `<` a URL, and leading
    // blanks would be dropped.
    const bool safe = !value.empty() && value.front() != ' ' && value.front() != ':' && value.front() != '<' &&
                      std::all_of(value.begin(), value.end(), [](char c) { return c >= ' ' && c <= '~'; });
    if (!safe) throw std::logic_error("LDIF value needs base64: " + std::string(value));
    ldif.append(name).append(": ").append(value).append("\n");
}

}  // namespace

std::string Unit(const std::string& base, int users)
{
    return "OU=Bench" + std::to_string(users) + ",OU=Benutzer," + base;
}

std::string Dn(const std::string& base, int users, int user)
{
    return "CN=Bench" + std::to_string(users) + " Nutzer" + std::to_string(user) + "," + Unit(base, users);
}

std::string Title(int user, bool changed)
{
    // Only the word changes, not the number: user 100 is "Referent 2" in the directory and "Leiter
    // 2" in the changed list.
    return std::string(changed ? "Leiter " : "Referent ") + std::to_string(user % 7);
}

std::string Ldif(const std::string& base, int users)
{
    std::string ldif;
    AddLine(ldif, "dn", Unit(base, users));
    AddLine(ldif, "objectClass", "organizationalUnit");
    for (int user = 0; user < users; ++user) {
        // LDIF separates records by a blank line; the unit comes first because a parent must exist
        // before its children.
        ldif += "\n";
        AddLine(ldif, "dn", Dn(base, users, user));
        AddLine(ldif, "objectClass", "user");
        AddLine(ldif, "sn", Surname(user));
        AddLine(ldif, "givenName", kGivenName);
        AddLine(ldif, "title", Title(user, false));
        AddLine(ldif, "department", Department(user));
        AddLine(ldif, "telephoneNumber", Telephone(user));
    }
    return ldif;
}

std::string List(const std::string& base, int users, bool changed)
{
    std::string list = "Name;Vorname;Titel;Abteilung;Telefon;Mobil;Fax;Bemerkung;DN\r\n";
    // The four semicolons after the telephone number leave Mobil, Fax and Bemerkung empty, so the
    // DN lands in the ninth column.
    for (int user = 0; user < users; ++user)
        list += Surname(user) + ";" + kGivenName + ";" + Title(user, changed && user % kChangedEvery == 0) + ";" +
                Department(user) + ";" + Telephone(user) + ";;;;" + Dn(base, users, user) + "\r\n";
    return list;
}

int ChangedUsers(int users)
{
    // Rounds up because user 0 is changed too: 100 users give 1, 101 give 2 (users 0 and 100).
    return (users + kChangedEvery - 1) / kChangedEvery;
}

}  // namespace bench_users
