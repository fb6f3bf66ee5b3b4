#pragma once

#include <cstdint>
#include <string>

namespace bench {

// What both benchmarks measure unless told otherwise, so their figures are
// about the same list.
inline constexpr int kDefaultUsers = 200'000;
inline constexpr std::uint32_t kUserListSeed = 20240611;

// Writes a user list of `users` made-up employees (header line first, CR LF
// line ends, Windows-1252 bytes) with field lengths as a real site's list has
// them. The same seed always gives the same bytes. Returns the file's size.
std::uint64_t WriteUserList(const std::string& path, int users, std::uint32_t seed);

}  // namespace bench
