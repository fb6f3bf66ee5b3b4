#pragma once

#include <exception>
#include <string>
#include <string_view>

namespace rtl {

// The text shown for an error: a full stop is appended unless the message's
// last character already sorts at or below it.
std::string DisplayMessage(std::string_view message);

// The text shown for a failure: its message by the rule above, except one
// that ends in a path (rtl::Error::EndsInPath), which is shown as it stands.
std::string DisplayMessage(const std::exception& error);

// The application title: the program's file name up to its first dot, every
// letter after the first in lower case ("C:\Tools\VELMORA.EXE" -> "Velmora").
std::string ApplicationTitle(std::string_view programPath);

}  // namespace rtl
