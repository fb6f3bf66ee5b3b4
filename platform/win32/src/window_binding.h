#pragma once

#include <windows.h>

namespace win32 {

// The one link from a window of this layer to its object, for forms and
// controls alike: the object is the reference data of a subclass of its
// window, so the window itself holds the link and no table has to follow
// it. A window of a class of the layer's own, whose procedure is
// ClassProcedure, holds it in its user data instead, which its class leaves
// to the layer: its messages reach the object without the subclass's lookup
// of its data, which under Wine asks the server each time (a form gets two
// notifications for each cell its grid paints). From Bind on, the object's
// HandleMessage sees every message the window gets before its window class
// does (nothing: the class handles it); an exception it throws goes to the
// default error handler. The link goes when the object unbinds or the
// window is destroyed, whichever comes first.
template <class Object>
class WindowBinding {
public:
    static void Bind(HWND window, Object& object);
    static void Unbind(HWND window, const Object& object);

    // The object bound to `window`; null for every other window: one of
    // another program or layer, one bound to an object of another type, one
    // whose object has gone.
    static Object* Bound(HWND window);

    // The procedure of a window class of the layer's own for objects of this
    // type: until a window is bound, the default handling.
    static LRESULT CALLBACK ClassProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

private:
    static bool OfOwnClass(HWND window);
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                      DWORD_PTR object);
};

}  // namespace win32
