#pragma once

#include "win32/control.h"

namespace win32 {

// A line of text along the bottom of a form (the common controls' status
// bar): what the window tells beside its controls, set with SetText. The
// form places it, aligned to the bottom; it takes no focus.
class StatusBar : public Control {
public:
    explicit StatusBar(const ChildArgs& args);
};

}  // namespace win32
