#pragma once

#include <functional>

#include "win32/control.h"

namespace win32 {

// A push button; runs onClick when pressed.
class Button : public Control {
public:
    explicit Button(const ChildArgs& args, bool defaultButton = false);

    std::function<void()> onClick;

    void HandleCommand(UINT code) override;

protected:
    // A button of another look (`style` instead of a push button's).
    Button(DWORD style, const ChildArgs& args);
};

}  // namespace win32
