#pragma once

#include "win32/control.h"

namespace win32 {

// A single-line edit; its text is read with Text() when it is needed.
class Edit : public Control {
public:
    explicit Edit(const ChildArgs& args);
};

}  // namespace win32
