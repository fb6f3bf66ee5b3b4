#pragma once

#include "win32/control.h"

namespace win32 {

// A raised panel holding other controls; it hands their commands on.
class Panel : public Control {
public:
    explicit Panel(const ChildArgs& args);
};

}  // namespace win32
