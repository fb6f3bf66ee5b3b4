#include "win32/panel.h"

#include "window_class.h"

namespace win32 {

namespace {
// A raised bevel on the button face, the caption in the middle.
void Paint(HWND window)
{
    PAINTSTRUCT paint;
    const HDC dc = BeginPaint(window, &paint);
    RECT area;
    GetClientRect(window, &area);
    DrawEdge(dc, &area, BDR_RAISEDINNER, BF_RECT);
    const auto font = reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0));
    const HGDIOBJ previous = SelectObject(dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    wchar_t caption[256];
    GetWindowTextW(window, caption, 256);
    DrawTextW(dc, caption, -1, &area, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc, previous);
    EndPaint(window, &paint);
}

LRESULT CALLBACK PanelProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SETFONT:
        SetPropW(window, L"win32.font", reinterpret_cast<HANDLE>(wParam));
        if (LOWORD(lParam)) InvalidateRect(window, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(GetPropW(window, L"win32.font"));
    case WM_NCDESTROY:
        RemovePropW(window, L"win32.font");
        break;
    case WM_PAINT:
        Paint(window);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}
}  // namespace

Panel::Panel(const ChildArgs& args)
    : Control(args, RegisterWindowClassOnce(L"win32.Panel", PanelProc), WS_CLIPSIBLINGS, WS_EX_CONTROLPARENT)
{
}

}  // namespace win32
