#include "win32/status_bar.h"

#include <algorithm>
#include <string>

#include "form_messages.h"

namespace win32 {

namespace {
// Word-wrapped, '&' as itself, and no line that would show only in part.
constexpr UINT kTextFormat = DT_WORDBREAK | DT_NOPREFIX | DT_EDITCONTROL;
// How wide the tooltip lets a line grow before it wraps, at 96 DPI.
constexpr int kToolTipWidth = 400;

HFONT FontOf(HWND window)
{
    return reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0));
}

UniqueWindow CreateToolTip(HWND control)
{
    UniqueWindow toolTip(CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                                         WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT, CW_USEDEFAULT,
                                         CW_USEDEFAULT, CW_USEDEFAULT, control, nullptr, GetModuleHandleW(nullptr),
                                         nullptr));
    // The whole control is the tool; the tooltip watches its mouse messages.
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = GetParent(control);
    tool.uId = reinterpret_cast<UINT_PTR>(control);
    tool.lpszText = const_cast<wchar_t*>(L"");
    SendMessageW(toolTip.get(), TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    return toolTip;
}
}  // namespace

// The form sizes and places it like any aligned control.
StatusBar::StatusBar(const ChildArgs& args)
    : Control(args, STATUSCLASSNAMEW, CCS_NOPARENTALIGN | CCS_NORESIZE | CCS_NODIVIDER),
      toolTip_(CreateToolTip(Handle()))
{
}

void StatusBar::ApplyDpi(UINT dpi)
{
    dpi_ = dpi;
    SendMessageW(toolTip_.get(), TTM_SETMAXTIPWIDTH, 0, Scale(kToolTipWidth, dpi));
    UpdateToolTip();
}

RECT StatusBar::TextArea(const RECT& client) const
{
    RECT area = client;
    InflateRect(&area, -Scale(kTextMarginX, dpi_), -Scale(kTextMarginY, dpi_));
    return area;
}

int StatusBar::FittingHeight(int width) const
{
    const std::wstring text = WideText();
    RECT area = TextArea({0, 0, width, 0});
    area.right = std::max(area.right, area.left + 1);
    const ScreenDc screen;
    const SelectedObject font(screen.get(), FontOf(Handle()));
    DrawTextW(screen.get(), text.c_str(), -1, &area, kTextFormat | DT_CALCRECT);
    return area.bottom + Scale(kTextMarginY, dpi_);
}

void StatusBar::Paint() const
{
    const PaintDc dc(Handle());
    RECT client;
    GetClientRect(Handle(), &client);
    FillRect(dc.get(), &client, GetSysColorBrush(COLOR_BTNFACE));
    const SelectedObject font(dc.get(), FontOf(Handle()));
    SetBkMode(dc.get(), TRANSPARENT);
    SetTextColor(dc.get(), GetSysColor(COLOR_BTNTEXT));
    const std::wstring text = WideText();
    RECT area = TextArea(client);
    DrawTextW(dc.get(), text.c_str(), -1, &area, kTextFormat);
}

void StatusBar::UpdateToolTip() const
{
    RECT client;
    GetClientRect(Handle(), &client);
    const bool cut = FittingHeight(client.right) > client.bottom;
    std::wstring text = cut ? WideText() : std::wstring();
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    tool.hwnd = GetParent(Handle());
    tool.uId = reinterpret_cast<UINT_PTR>(Handle());
    tool.lpszText = text.data();
    SendMessageW(toolTip_.get(), TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
}

std::optional<LRESULT> StatusBar::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT:
        Paint();
        return 0;
    case WM_ERASEBKGND:
        return 1;  // Paint fills it all
    case WM_SETTEXT: {
        // The class keeps the text; then the form lays the line out for it.
        const LRESULT result = DefSubclassProc(Handle(), message, wParam, lParam);
        SendMessageW(GetParent(Handle()), kFittingHeightChanged, 0, 0);
        UpdateToolTip();
        return result;
    }
    case WM_SIZE:
        // The text wraps anew at another width.
        InvalidateRect(Handle(), nullptr, FALSE);
        UpdateToolTip();
        break;
    case WM_DESTROY:
        // With the form's window, which owns the tooltip, the tooltip has gone
        // already; with the control's alone, it goes now.
        if (IsWindow(toolTip_.get()))
            toolTip_.reset();
        else
            static_cast<void>(toolTip_.release());
        break;
    }
    return Control::HandleMessage(message, wParam, lParam);
}

}  // namespace win32
