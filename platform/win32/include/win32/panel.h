#pragma once

#include "win32/control.h"

namespace win32 {

// A raised panel holding other controls; it hands their commands on.
class Panel : public Control {
public:
    explicit Panel(const ChildArgs& args);

private:
    // Paints the panel with the font it was given last.
    std::optional<LRESULT> HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void Paint() const;

    HFONT font_ = nullptr;  // the form's, which outlives the panel's window
};

}  // namespace win32
