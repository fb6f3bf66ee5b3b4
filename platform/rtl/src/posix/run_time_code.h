#pragma once

#include <string>

#include "rtl/error.h"

namespace rtl {

// The run-time library's error code for a failed system call's errno;
// `nativePath` (empty when none) tells a missing file from a missing folder.
int RunTimeCode(int error, const std::string& nativePath);

// The IoError for a failed system call's errno on `nativePath` (empty when
// none), with what the code alone does not tell: a missing folder, a folder
// given for a file.
IoError FailureOf(int error, const std::string& nativePath);

}  // namespace rtl
