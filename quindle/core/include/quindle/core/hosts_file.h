#pragma once

#include <array>
#include <string>

namespace quindle {

// The lines Quindle puts into the hosts file, in order.
const std::array<std::string, 5>& HostsContent();

// The value of `windir` (empty when unset) followed by
// "\system32\drivers\etc\hosts".
std::string HostsFilePath();

// Replaces the hosts file by one with HostsContent(), all or nothing (see
// rtl::ReplaceMode::kAllOrNothing). Returns false, touching nothing, when no
// file exists under HostsFilePath(). Throws rtl::IoError when the file cannot
// be replaced (it may not be changed, its folder takes no new file, the disk
// is full); the hosts file is then as it was.
bool RewriteHostsFile();

}  // namespace quindle
