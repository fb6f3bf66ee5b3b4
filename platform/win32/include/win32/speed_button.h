#pragma once

#include "win32/button.h"
#include "win32/glyphs.h"

namespace win32 {

// A flat button showing only a 16 x 16 glyph; no tab stop.
class SpeedButton : public Button {
public:
    SpeedButton(const ChildArgs& args, Glyph glyph);

    void ApplyDpi(UINT dpi) override;

private:
    ButtonGlyph glyph_;
};

}  // namespace win32
