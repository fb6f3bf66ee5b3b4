#pragma once

#include <cstddef>
#include <string>

namespace rtl {

// True when a file (not a folder) exists under `path`.
bool FileExists(const std::string& path);

// True when a folder exists under `path`.
bool DirectoryExists(const std::string& path);

// The value of an environment variable, empty when it is not set.
std::string EnvironmentVariable(const std::string& name);

// Asks the system to back the memory at [data, data + size) with large pages
// where it has them, before it is first touched: a buffer of many megabytes
// then costs a few page faults instead of thousands. Only whole large pages
// inside the range are affected; where the system has no such pages this
// does nothing.
void PreferLargePages(void* data, std::size_t size);

}  // namespace rtl
