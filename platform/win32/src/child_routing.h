#pragma once

#include <windows.h>

#include <optional>

namespace win32 {

// Hands WM_COMMAND, WM_NOTIFY and WM_CTLCOLOR* to the Control that sent
// them; nothing when the message is not one of these or has no control.
std::optional<LRESULT> RouteToControl(UINT message, WPARAM wParam, LPARAM lParam);

// Makes a container window (panel, group box) route its children's messages.
void RouteChildMessages(HWND container);

}  // namespace win32
