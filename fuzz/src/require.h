#pragma once

#include <cstdio>
#include <cstdlib>

namespace fuzz {

// A violated property: says which and aborts, so libFuzzer keeps the input.
inline void Require(bool holds, const char* property)
{
    if (holds) return;
    std::fprintf(stderr, "property violated: %s\n", property);
    std::abort();
}

}  // namespace fuzz
