#include "win32/group_box.h"

#include "child_routing.h"

namespace win32 {

GroupBox::GroupBox(const ChildArgs& args)
    : Control(CreateChildWindow(args, WC_BUTTONW, BS_GROUPBOX, WS_EX_CONTROLPARENT), args.name)
{
    RouteChildMessages(Handle());
}

}  // namespace win32
