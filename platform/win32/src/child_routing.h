#pragma once

#include <windows.h>

#include <optional>

namespace win32 {

// Hands WM_COMMAND, WM_NOTIFY and WM_CTLCOLOR*, which a window gets from its
// child windows, to the Control that sent them; nothing when the message is
// not one of these or its sender has no control.
std::optional<LRESULT> RouteToControl(UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace win32
