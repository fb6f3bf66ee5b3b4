/*
 * A one-line, sunken-edged text box that scrolls sideways while typing.
 */
#include "win32/edit.h"

namespace win32 {

Edit::Edit(const ChildArgs& args)
    : Control(args, WC_EDITW, WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE)
{
}

}  // namespace win32
