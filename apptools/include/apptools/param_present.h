#pragma once

#include <string_view>

#include "rtl/command_line.h"

namespace apptools {

// True when `text` occurs, case told apart, inside any parameter after the
// program's path; containment, so "/go" is found in "/good" and "x/go".
// An empty `text` is never found.
bool ParamPresent(std::string_view text, const rtl::CommandLine& commandLine = rtl::CommandLine::Current());

}  // namespace apptools
