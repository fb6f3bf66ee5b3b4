#pragma once

#include <initializer_list>
#include <optional>
#include <string>

#include "rtl/error.h"
#include "rtl/file_identity.h"

namespace velmora {

// The refusal "Das Skript würde die Benutzerliste überschreiben:
// <scriptPath>" when `scriptPath` names the file of one of `userLists`,
// however either path is written, else nothing; an identity that is not
// known (nothing) matches nothing. Checks only, writes nothing.
std::optional<rtl::Error> ScriptOverUserList(const std::string& scriptPath,
                                             std::initializer_list<std::optional<rtl::FileIdentity>> userLists);

// The refusal to write a script without a user in it, which would replace a
// good script with nothing: "Die Benutzerliste enthält keine Benutzer".
rtl::Error ListWithoutUsers();
// The same of the list at `path`, which gave no user row:
// "Die Benutzerliste enthält keine Benutzer: <path>".
rtl::Error ListWithoutUsers(const std::string& path);

// No file to read as the user list: "Benutzerliste nicht gefunden: <path>".
rtl::Error UserListNotFound(const std::string& path);

}  // namespace velmora
