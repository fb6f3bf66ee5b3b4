#include "child_routing.h"

#include <commctrl.h>

#include "control_binding.h"
#include "win32/application.h"
#include "win32/control.h"

namespace win32 {

std::optional<LRESULT> RouteToControl(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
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
        if (Control* control = BoundControl(reinterpret_cast<HWND>(lParam)))
            if (const HBRUSH brush = control->Background(reinterpret_cast<HDC>(wParam)))
                return reinterpret_cast<LRESULT>(brush);
        break;
    }
    return std::nullopt;
}

namespace {
LRESULT CALLBACK RoutingSubclass(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR)
{
    return CallGuarded([&]() -> LRESULT {
        if (message == WM_NCDESTROY) RemoveWindowSubclass(window, RoutingSubclass, 0);
        if (const auto result = RouteToControl(message, wParam, lParam)) return *result;
        return DefSubclassProc(window, message, wParam, lParam);
    });
}
}  // namespace

void RouteChildMessages(HWND container)
{
    SetWindowSubclass(container, RoutingSubclass, 0, 0);
}

}  // namespace win32
