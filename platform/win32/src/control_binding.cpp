#include "control_binding.h"

#include <commctrl.h>

#include <unordered_map>

namespace win32 {

namespace {
// The layer's registry of bound windows; no code outside this file can
// write it. The layer's windows all belong to the one user-interface thread.
std::unordered_map<HWND, Control*>& Registry()
{
    static std::unordered_map<HWND, Control*> registry;
    return registry;
}

constexpr UINT_PTR kBindingId = 1;

// Unbinds a window destroyed before its control.
LRESULT CALLBACK UnbindWhenDestroyed(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id, DWORD_PTR)
{
    if (message == WM_NCDESTROY) {
        Registry().erase(window);
        RemoveWindowSubclass(window, UnbindWhenDestroyed, id);
    }
    return DefSubclassProc(window, message, wParam, lParam);
}
}  // namespace

void BindControl(HWND window, Control& control)
{
    Registry()[window] = &control;
    SetWindowSubclass(window, UnbindWhenDestroyed, kBindingId, 0);
}

void UnbindControl(HWND window, const Control& control)
{
    const auto bound = Registry().find(window);
    if (bound == Registry().end() || bound->second != &control) return;
    Registry().erase(bound);
    RemoveWindowSubclass(window, UnbindWhenDestroyed, kBindingId);
}

Control* BoundControl(HWND window)
{
    const auto bound = Registry().find(window);
    return bound == Registry().end() ? nullptr : bound->second;
}

}  // namespace win32
