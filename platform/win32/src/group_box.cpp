/*
 * Wraps the system's group box as a parent for controls; the brush Background returns belongs to
 * the system.
 */
#include "win32/group_box.h"

namespace win32 {

GroupBox::GroupBox(const ChildArgs& args) : Control(args, WC_BUTTONW, BS_GROUPBOX, WS_EX_CONTROLPARENT) {}

HBRUSH GroupBox::Background(HDC dc)
{
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    return GetSysColorBrush(COLOR_BTNFACE);
}

}  // namespace win32
