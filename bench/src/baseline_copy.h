#pragma once

#include <cstdint>
#include <string>

namespace bench {

// The baseline a converter is compared with: reads the file at `input` to its
// end and writes `outputBytes` bytes to `output`, both in 1 MiB blocks.
// Throws std::runtime_error on any failure.
void BaselineCopy(const std::string& input, const std::string& output, std::uint64_t outputBytes);

}  // namespace bench
