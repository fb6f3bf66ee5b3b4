#pragma once
// The controls of the hosts update window that its code and its tests reach
// (TForm1::Get), checked against the window's layout when the program is
// built.

#include "win32/control_ref.h"

namespace quindle::form1 {

extern const win32::ControlRef<win32::GroupBox> GroupBox1;
extern const win32::ControlRef<win32::Memo> Memo1;
extern const win32::ControlRef<win32::BitButton> change;
extern const win32::ControlRef<win32::BitButton> ende;
extern const win32::ControlRef<win32::BitButton> BitBtn1;

}  // namespace quindle::form1
