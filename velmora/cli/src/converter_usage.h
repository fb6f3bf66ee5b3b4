#pragma once

#include <string>

namespace velmora {

// velmora-cli's usage text, in UTF-8: what --help prints, and what bad usage
// gets on standard error.
const std::string& ConverterUsage();

}  // namespace velmora
