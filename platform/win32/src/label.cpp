#include "win32/label.h"

namespace win32 {

Label::Label(const ChildArgs& args) : Control(CreateChildWindow(args, WC_STATICW, SS_LEFT | SS_NOPREFIX), args.name) {}

}  // namespace win32
