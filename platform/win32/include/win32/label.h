#pragma once

#include "win32/control.h"

namespace win32 {

// A caption on the form; it grows to fit its text in the form's font.
class Label : public Control {
public:
    explicit Label(const ChildArgs& args);

    void ApplyDpi(UINT dpi) override;
};

}  // namespace win32
