/*
 * Finds the Control behind a message that a child window sent to its parent and lets that control
 * answer. An empty result leaves the message to the caller.
 */
#include "child_routing.h"

#include "win32/control.h"
#include "window_binding.h"

namespace win32 {

namespace {
Control* BoundControl(HWND window)
{
    return WindowBinding<Control>::Bound(window);
}
}  // namespace

std::optional<LRESULT> RouteToControl(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        // lParam is 0 for a command from a menu or an accelerator, which has no sending window.
        if (Control* control = lParam ? BoundControl(reinterpret_cast<HWND>(lParam)) : nullptr) {
            control->HandleCommand(HIWORD(wParam));
            return 0;
        }
        break;
    case WM_NOTIFY: {
        const auto& header = *reinterpret_cast<const NMHDR*>(lParam);
        if (Control* control = BoundControl(header.hwndFrom)) return control->HandleNotify(header);
        break;
    }
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
        // A null brush counts as no answer.
        if (Control* control = BoundControl(reinterpret_cast<HWND>(lParam)))
            if (const HBRUSH brush = control->Background(reinterpret_cast<HDC>(wParam)))
                return reinterpret_cast<LRESULT>(brush);
        break;
    }
    return std::nullopt;
}

}  // namespace win32
