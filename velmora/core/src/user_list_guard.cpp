/*
 * Builds the errors that refuse a user list, and checks by file identity, not by path text,
 * whether a script would overwrite one.
 */
#include "velmora/core/user_list_guard.h"

#include <algorithm>
#include <string_view>

#include "rtl/error.h"

namespace velmora {

namespace {
constexpr std::string_view kWithoutUsers = "Die Benutzerliste enthält keine Benutzer";
}  // namespace

std::optional<rtl::Error> ScriptOverUserList(const std::string& scriptPath,
                                             std::initializer_list<std::optional<rtl::FileIdentity>> userLists)
{
    const std::optional<rtl::FileIdentity> script = rtl::IdentityOf(scriptPath);
    // An unset `script` has to be ruled out first: it would compare equal to an unset entry of
    // `userLists`, and two paths without an identity would pass for one file.
    if (script && std::find(userLists.begin(), userLists.end(), script) != userLists.end())
        return rtl::Error("Das Skript würde die Benutzerliste überschreiben", scriptPath);
    return std::nullopt;
}

rtl::Error ListWithoutUsers()
{
    return rtl::Error(std::string(kWithoutUsers));
}

rtl::Error ListWithoutUsers(const std::string& path)
{
    return rtl::Error(kWithoutUsers, path);
}

rtl::Error UserListNotFound(const std::string& path)
{
    return rtl::Error("Benutzerliste nicht gefunden", path);
}

}  // namespace velmora
