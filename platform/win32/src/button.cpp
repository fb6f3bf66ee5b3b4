/*
 * A push button that takes a tab stop and turns the BN_CLICKED notification into a call of
 * onClick, if set.
 */
#include "win32/button.h"

namespace win32 {

Button::Button(const ChildArgs& args, bool defaultButton)
    : Button(WS_TABSTOP | (defaultButton ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON), args)
{
}

Button::Button(DWORD style, const ChildArgs& args) : Control(args, WC_BUTTONW, style) {}

void Button::HandleCommand(UINT code)
{
    if (code == BN_CLICKED && onClick) onClick();
}

}  // namespace win32
