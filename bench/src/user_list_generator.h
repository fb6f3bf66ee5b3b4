#pragma once

#include <cstdint>
#include <string>

namespace bench {

// Writes a user list of `users` made-up employees (header line first, CR LF
// line ends, Windows-1252 bytes) with field lengths as a real site's list has
// them. The same seed always gives the same bytes. Returns the file's size.
std::uint64_t WriteUserList(const std::string& path, int users, std::uint32_t seed);

}  // namespace bench
