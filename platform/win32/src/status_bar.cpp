#include "win32/status_bar.h"

namespace win32 {

// The form sizes and places it like any aligned control.
StatusBar::StatusBar(const ChildArgs& args)
    : Control(args, STATUSCLASSNAMEW, CCS_NOPARENTALIGN | CCS_NORESIZE | CCS_NODIVIDER)
{
}

}  // namespace win32
