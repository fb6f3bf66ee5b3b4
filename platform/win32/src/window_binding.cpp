#include "window_binding.h"

#include <commctrl.h>

#include "win32/application.h"
#include "win32/control.h"
#include "win32/form.h"

namespace win32 {

namespace {
// Each type has a procedure of its own, so one subclass id is enough.
constexpr UINT_PTR kBindingId = 1;

// The window last found bound, and its object: a grid's parent looks its
// grid up for each of the many notifications of one paint, and reading a
// subclass's data costs a call to the Wine server.
template <class Object>
struct LastBound {
    HWND window = nullptr;
    Object* object = nullptr;
};
template <class Object>
thread_local LastBound<Object> lastBound;

template <class Object>
void Forget(HWND window)
{
    if (lastBound<Object>.window == window) lastBound<Object> = {};
}
}  // namespace

template <class Object>
bool WindowBinding<Object>::OfOwnClass(HWND window)
{
    return GetClassLongPtrW(window, GCLP_WNDPROC) == reinterpret_cast<ULONG_PTR>(&ClassProcedure);
}

template <class Object>
void WindowBinding<Object>::Bind(HWND window, Object& object)
{
    Forget<Object>(window);
    if (OfOwnClass(window))
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&object));
    else
        SetWindowSubclass(window, Procedure, kBindingId, reinterpret_cast<DWORD_PTR>(&object));
}

template <class Object>
void WindowBinding<Object>::Unbind(HWND window, const Object& object)
{
    if (Bound(window) != &object) return;
    Forget<Object>(window);
    if (OfOwnClass(window))
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    else
        RemoveWindowSubclass(window, Procedure, kBindingId);
}

template <class Object>
Object* WindowBinding<Object>::Bound(HWND window)
{
    // A subclass's data is only to be read on the window's own thread; the
    // layer's windows all belong to the one user-interface thread.
    if (GetWindowThreadProcessId(window, nullptr) != GetCurrentThreadId()) return nullptr;
    if (window == lastBound<Object>.window) return lastBound<Object>.object;
    if (OfOwnClass(window)) return reinterpret_cast<Object*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    DWORD_PTR object = 0;
    if (!GetWindowSubclass(window, Procedure, kBindingId, &object)) return nullptr;
    lastBound<Object> = {window, reinterpret_cast<Object*>(object)};
    return lastBound<Object>.object;
}

template <class Object>
LRESULT CALLBACK WindowBinding<Object>::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                                  UINT_PTR id, DWORD_PTR object)
{
    if (message == WM_NCDESTROY) {
        Forget<Object>(window);
        RemoveWindowSubclass(window, Procedure, id);
        return DefSubclassProc(window, message, wParam, lParam);
    }
    return CallGuarded([&]() -> LRESULT {
        if (const auto result = reinterpret_cast<Object*>(object)->HandleMessage(message, wParam, lParam))
            return *result;
        return DefSubclassProc(window, message, wParam, lParam);
    });
}

template <class Object>
LRESULT CALLBACK WindowBinding<Object>::ClassProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* const object = reinterpret_cast<Object*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (message == WM_NCDESTROY) SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    if (!object || message == WM_NCDESTROY) return DefWindowProcW(window, message, wParam, lParam);
    return CallGuarded([&]() -> LRESULT {
        if (const auto result = object->HandleMessage(message, wParam, lParam)) return *result;
        return DefWindowProcW(window, message, wParam, lParam);
    });
}

template class WindowBinding<Form>;
template class WindowBinding<Control>;

}  // namespace win32
