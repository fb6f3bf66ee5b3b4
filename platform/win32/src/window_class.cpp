/*
 * Registers a window class for the program's own module unless a class of that name is found
 * there, so callers can ask again before each window they create.
 */
#include "window_class.h"

#include "rtl/error.h"

namespace win32 {

const wchar_t* RegisterWindowClassOnce(const wchar_t* name, WNDPROC procedure)
{
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    // A class found here keeps the procedure it has; the one passed now is ignored.
    if (GetClassInfoExW(instance, name, &windowClass)) return name;
    windowClass.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));  // the program's icon, if it has one
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    windowClass.lpszClassName = name;
    if (!RegisterClassExW(&windowClass)) throw rtl::Error("Die Fensterklasse kann nicht angemeldet werden");
    return name;
}

}  // namespace win32
