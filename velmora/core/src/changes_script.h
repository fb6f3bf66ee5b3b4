#pragma once

#include <span>
#include <string_view>

#include "user_lines.h"

namespace velmora {

// The script that changes only what differs (ScriptStyle::kOnlyChanges): its
// head holds the logic, one Sub per user that reads, compares, writes what
// differs and keeps the previous values; every user is one line that calls
// it with the user's cells. The head's and tail's texts are ANSI.
std::span<const std::string_view> ChangesScriptHead();
std::span<const std::string_view> ChangesScriptTail();

// The script's line for each user, ChangeUser with its cells.
UserLines ChangesScriptUserLine();

}  // namespace velmora
