#pragma once

#include "win32/control.h"

namespace win32 {

class Label : public Control {
public:
    explicit Label(const ChildArgs& args);
};

}  // namespace win32
