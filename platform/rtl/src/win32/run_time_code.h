#pragma once

namespace rtl {

// The run-time library's error code for a Win32 error (GetLastError()).
int RunTimeCode(unsigned long error);

// Throws the IoError for the calling thread's last Win32 error.
[[noreturn]] void ThrowLastError();

}  // namespace rtl
