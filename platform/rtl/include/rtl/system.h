#pragma once

#include <string>

namespace rtl {

// True when a file (not a folder) exists under `path`.
bool FileExists(const std::string& path);

// The value of an environment variable, empty when it is not set.
std::string EnvironmentVariable(const std::string& name);

}  // namespace rtl
