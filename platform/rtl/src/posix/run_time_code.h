#pragma once

#include <string>

namespace rtl {

// The run-time library's error code for a failed system call's errno;
// `nativePath` (empty when none) tells a missing file from a missing folder.
int RunTimeCode(int error, const std::string& nativePath);

}  // namespace rtl
