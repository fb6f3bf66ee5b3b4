#pragma once

#include <string>

namespace rtl {

// The folder part of `path`: all up to and including its last \ or /
// ("C:\Listen\" of "C:\Listen\maerz.csv"), empty when it has none.
std::string FolderPart(const std::string& path);

}  // namespace rtl
