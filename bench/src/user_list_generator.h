#pragma once

#include <cstdint>
#include <string>

namespace bench {

// What both benchmarks measure unless told otherwise, so their figures are
// about the same list.
inline constexpr int kDefaultUsers = 200'000;
inline constexpr std::uint32_t kUserListSeed = 20240611;

enum class ListEncoding {
    kAnsi,  // Windows-1252
    kUtf8,  // with a byte-order mark, as Excel's "CSV UTF-8"
};

// Writes a user list of `users` made-up employees (header line first, CR LF
// line ends) with field lengths as a real site's list has them. The same seed
// always gives the same bytes. Returns the file's size.
std::uint64_t WriteUserList(const std::string& path, int users, std::uint32_t seed,
                            ListEncoding encoding = ListEncoding::kAnsi);

}  // namespace bench
