#include "win32/bit_button.h"

namespace win32 {

BitButton::BitButton(const ChildArgs& args, Glyph glyph, bool defaultButton) : Button(args, defaultButton), glyph_(glyph)
{
}

void BitButton::ApplyDpi(UINT dpi)
{
    // Common Controls 6 show the glyph left of the caption.
    glyph_.ApplyTo(Handle(), dpi);
}

}  // namespace win32
