#pragma once

#include <optional>

#include "win32/button.h"
#include "win32/glyphs.h"

namespace win32 {

// A flat button showing only a 16 x 16 glyph; no tab stop, and a click
// leaves the focus where it was.
class SpeedButton : public Button {
public:
    SpeedButton(const ChildArgs& args, Glyph glyph);

    void ApplyDpi(UINT dpi) override;

private:
    std::optional<LRESULT> HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    ButtonGlyph glyph_;
};

}  // namespace win32
