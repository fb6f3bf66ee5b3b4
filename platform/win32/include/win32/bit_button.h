#pragma once

#include "win32/button.h"
#include "win32/glyphs.h"

namespace win32 {

// A push button with a 16 x 16 glyph beside its caption.
class BitButton : public Button {
public:
    BitButton(const ChildArgs& args, Glyph glyph, bool defaultButton = false);

    void ApplyDpi(UINT dpi) override;

private:
    ButtonGlyph glyph_;
};

}  // namespace win32
