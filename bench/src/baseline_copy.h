#pragma once

#include <cstdint>
#include <string>

namespace bench {

// The floor a converter is compared with, what an all-or-nothing write of its
// script needs and no more: reads the file at `input` to its end, writes
// `outputBytes` bytes to a temporary file beside `output`, both in 1 MiB
// blocks, flushes that to disk and renames it over `output`. Throws
// std::runtime_error on any failure.
void BaselineCopy(const std::string& input, const std::string& output, std::uint64_t outputBytes);

}  // namespace bench
