#pragma once

#include "win32/control.h"
#include "win32/dpi.h"
#include "win32/unique_handles.h"

namespace win32 {

// The lines of text along the bottom of a form (the common controls' status
// bar, painted here): what the window tells beside its controls, set with
// SetText. Its text wraps at word breaks; the form makes it as tall as the
// wrapped text needs (FittingHeight), as far as it has room. Where it has
// not, the lines that fit show and the control's tooltip holds the whole
// text. It takes no focus.
class StatusBar : public Control {
public:
    // The room between the text and the control's edges, at 96 DPI: one line
    // of the form's font in the height a status bar is described with (19).
    static constexpr int kTextMarginX = 4;
    static constexpr int kTextMarginY = 3;

    explicit StatusBar(const ChildArgs& args);

    void ApplyDpi(UINT dpi) override;
    int FittingHeight(int width) const override;

private:
    std::optional<LRESULT> HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    // Where the text goes in a control of the size `client`.
    RECT TextArea(const RECT& client) const;
    void Paint() const;
    // The whole text in the tooltip while the control cannot show all of it,
    // else nothing (the tooltip stays away).
    void UpdateToolTip() const;

    UINT dpi_ = kDesignDpi;
    // The form's window owns it and, going, destroys it before the control's
    // window; else it goes with the control's window or this object,
    // whichever goes first.
    UniqueWindow toolTip_;
};

}  // namespace win32
