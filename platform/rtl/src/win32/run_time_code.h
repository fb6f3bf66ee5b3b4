#pragma once

#include <string>

#include "rtl/error.h"

namespace rtl {

// The run-time library's error code for a Win32 error (GetLastError()).
int RunTimeCode(unsigned long error);

// The IoError for a Win32 error on `nativePath` (empty when none), with what
// the code alone does not tell: a missing folder, a folder given for a file.
IoError FailureOf(unsigned long error, const std::wstring& nativePath);

// Throws the IoError for the calling thread's last Win32 error.
[[noreturn]] void ThrowLastError(const std::wstring& nativePath = {});

}  // namespace rtl
