#pragma once

namespace rtl {

// The run-time library's error code for a Win32 error (GetLastError()).
int RunTimeCode(unsigned long error);

}  // namespace rtl
