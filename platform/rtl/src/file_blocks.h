#pragma once

#include <cstddef>

namespace rtl {

// Text files are read and written in blocks of this size.
inline constexpr std::size_t kFileBlockSize = std::size_t{1} << 18;

}  // namespace rtl
