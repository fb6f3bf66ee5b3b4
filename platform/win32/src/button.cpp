#include "win32/button.h"

namespace win32 {

Button::Button(const ChildArgs& args, bool defaultButton)
    : Button(CreateChildWindow(args, WC_BUTTONW, WS_TABSTOP | (defaultButton ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON)),
             args.name)
{
}

Button::Button(HWND handle, std::string name) : Control(handle, std::move(name)) {}

void Button::HandleCommand(UINT code)
{
    if (code == BN_CLICKED && onClick) onClick();
}

}  // namespace win32
