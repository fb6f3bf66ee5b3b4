#pragma once

#include <array>
#include <string>

namespace quindle {

// The lines Quindle puts into the hosts file, in order.
const std::array<std::string, 5>& HostsContent();

// The value of `windir` (empty when unset) followed by
// "\system32\drivers\etc\hosts".
std::string HostsFilePath();

// Replaces the hosts file's content by HostsContent(). Returns false, touching
// nothing, when no file exists under HostsFilePath(). Throws rtl::IoError when
// the file cannot be opened or written; a file that may not be changed keeps
// its content.
bool RewriteHostsFile();

}  // namespace quindle
