#include "win32/speed_button.h"

namespace win32 {

SpeedButton::SpeedButton(const ChildArgs& args, Glyph glyph)
    : Button(BS_PUSHBUTTON | BS_ICON | BS_FLAT, args), glyph_(glyph)
{
}

std::optional<LRESULT> SpeedButton::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A push button takes the focus when pressed; this one hands it back to
    // the control that had it, which the keys then still reach.
    if (message == WM_SETFOCUS && wParam) {
        SetFocus(reinterpret_cast<HWND>(wParam));
        return 0;
    }
    return Button::HandleMessage(message, wParam, lParam);
}

void SpeedButton::ApplyDpi(UINT dpi)
{
    glyph_.ApplyTo(Handle(), dpi);
}

}  // namespace win32
