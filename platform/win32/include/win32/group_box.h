#pragma once

#include "win32/control.h"

namespace win32 {

// A framed group with a caption, holding other controls; it hands their
// commands on.
class GroupBox : public Control {
public:
    explicit GroupBox(const ChildArgs& args);
};

}  // namespace win32
