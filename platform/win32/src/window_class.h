#pragma once

#include <windows.h>

namespace win32 {

// Registers a window class of this layer once per process and returns its name.
const wchar_t* RegisterWindowClassOnce(const wchar_t* name, WNDPROC procedure);

}  // namespace win32
