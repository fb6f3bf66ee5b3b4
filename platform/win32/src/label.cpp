/*
 * Shows static text and enlarges its window where the text, measured as a single line, needs more
 * room.
 */
#include "win32/label.h"

#include <algorithm>

#include "rtl/wide_text.h"
#include "win32/unique_handles.h"

namespace win32 {

Label::Label(const ChildArgs& args) : Control(args, WC_STATICW, SS_LEFT | SS_NOPREFIX) {}

void Label::ApplyDpi(UINT)
{
    const std::wstring text = rtl::Utf8ToWide(Text());
    const ScreenDc screen;
    // Measured in the control's current font, so a new font has to be set before this call.
    const SelectedObject font(screen.get(), reinterpret_cast<HGDIOBJ>(SendMessageW(Handle(), WM_GETFONT, 0, 0)));
    SIZE size{};
    GetTextExtentPoint32W(screen.get(), text.c_str(), static_cast<int>(text.size()), &size);
    RECT bounds;
    GetClientRect(Handle(), &bounds);
    // The size never shrinks: 90-pixel text leaves a 120-pixel label at 120.
    SetWindowPos(Handle(), nullptr, 0, 0, std::max<int>(size.cx, bounds.right), std::max<int>(size.cy, bounds.bottom),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace win32
