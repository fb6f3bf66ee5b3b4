#include "window_binding.h"

#include <commctrl.h>

#include "win32/application.h"
#include "win32/control.h"
#include "win32/form.h"

namespace win32 {

namespace {
// Each type has a procedure of its own, so one subclass id is enough.
constexpr UINT_PTR kBindingId = 1;
}  // namespace

template <class Object>
void WindowBinding<Object>::Bind(HWND window, Object& object)
{
    SetWindowSubclass(window, Procedure, kBindingId, reinterpret_cast<DWORD_PTR>(&object));
}

template <class Object>
void WindowBinding<Object>::Unbind(HWND window, const Object& object)
{
    if (Bound(window) == &object) RemoveWindowSubclass(window, Procedure, kBindingId);
}

template <class Object>
Object* WindowBinding<Object>::Bound(HWND window)
{
    // A subclass's data is only to be read on the window's own thread; the
    // layer's windows all belong to the one user-interface thread.
    if (GetWindowThreadProcessId(window, nullptr) != GetCurrentThreadId()) return nullptr;
    DWORD_PTR object = 0;
    return GetWindowSubclass(window, Procedure, kBindingId, &object) ? reinterpret_cast<Object*>(object) : nullptr;
}

template <class Object>
LRESULT CALLBACK WindowBinding<Object>::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                                  UINT_PTR id, DWORD_PTR object)
{
    if (message == WM_NCDESTROY) {
        RemoveWindowSubclass(window, Procedure, id);
        return DefSubclassProc(window, message, wParam, lParam);
    }
    return CallGuarded([&]() -> LRESULT {
        if (const auto result = reinterpret_cast<Object*>(object)->HandleMessage(message, wParam, lParam))
            return *result;
        return DefSubclassProc(window, message, wParam, lParam);
    });
}

template class WindowBinding<Form>;
template class WindowBinding<Control>;

}  // namespace win32
