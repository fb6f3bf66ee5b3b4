/*
 * Implements a window class of its own that paints a bevel and a caption. DefWindowProcW stores no
 * font, so HandleMessage keeps the handle from WM_SETFONT, returns it for WM_GETFONT and lets
 * Paint draw with it. The handle is only borrowed: whoever sent it must keep the font alive while
 * the panel uses it.
 */
#include "win32/panel.h"

#include "window_class.h"

namespace win32 {

Panel::Panel(const ChildArgs& args)
    : Control(args, RegisterWindowClassOnce(L"win32.Panel", DefWindowProcW), WS_CLIPSIBLINGS, WS_EX_CONTROLPARENT)
{
}

std::optional<LRESULT> Panel::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SETFONT:
        font_ = reinterpret_cast<HFONT>(wParam);
        // The low word of lParam is the sender's request for an immediate redraw.
        if (LOWORD(lParam)) InvalidateRect(Handle(), nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(font_);
    case WM_PAINT:
        Paint();
        return 0;
    }
    return Control::HandleMessage(message, wParam, lParam);
}

// A raised bevel on the button face, the caption in the middle.
void Panel::Paint() const
{
    PAINTSTRUCT paint;
    const HDC dc = BeginPaint(Handle(), &paint);
    RECT area;
    GetClientRect(Handle(), &area);
    DrawEdge(dc, &area, BDR_RAISEDINNER, BF_RECT);
    const HGDIOBJ previous = SelectObject(dc, font_ ? static_cast<HGDIOBJ>(font_) : GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    const std::wstring caption = WideText();
    DrawTextW(dc, caption.c_str(), -1, &area, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    // The DC gets its former font back before EndPaint releases it.
    SelectObject(dc, previous);
    EndPaint(Handle(), &paint);
}

}  // namespace win32
