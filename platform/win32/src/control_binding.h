#pragma once

#include <windows.h>

namespace win32 {

class Control;

// The link from a control's window to its Control object. Only Control
// itself binds (the windows it creates) and unbinds (when it dies); the
// link also goes when the window is destroyed first.
void BindControl(HWND window, Control& control);
void UnbindControl(HWND window, const Control& control);

// The control bound to `window`; null for every other window.
Control* BoundControl(HWND window);

}  // namespace win32
