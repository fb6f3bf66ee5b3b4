#pragma once

#include "win32/control.h"

namespace win32 {

// A framed group with a caption, holding other controls; it hands their
// commands on.
class GroupBox : public Control {
public:
    explicit GroupBox(const ChildArgs& args);

    // The form's button face behind the caption and above the frame.
    HBRUSH Background(HDC dc) override;
};

}  // namespace win32
