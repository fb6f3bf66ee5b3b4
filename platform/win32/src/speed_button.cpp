#include "win32/speed_button.h"

namespace win32 {

SpeedButton::SpeedButton(const ChildArgs& args, Glyph glyph)
    : Button(BS_PUSHBUTTON | BS_ICON | BS_FLAT, args), glyph_(glyph)
{
}

void SpeedButton::ApplyDpi(UINT dpi)
{
    glyph_.ApplyTo(Handle(), dpi);
}

}  // namespace win32
