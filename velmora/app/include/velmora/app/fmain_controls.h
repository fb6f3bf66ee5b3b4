#pragma once
// The controls of the directory update window that its code, its tests and
// the benchmark reach (Tfmain::Get), checked against the window's layout
// when the program is built.

#include "win32/control_ref.h"

namespace velmora::fmain {

extern const win32::ControlRef<win32::Edit> csv;
extern const win32::ControlRef<win32::SpeedButton> SpeedButton1;
extern const win32::ControlRef<win32::Button> btread;
extern const win32::ControlRef<win32::Edit> skript;
extern const win32::ControlRef<win32::Button> btvb;
extern const win32::ControlRef<win32::StringGrid> grid;
extern const win32::ControlRef<win32::StatusBar> StatusBar1;

}  // namespace velmora::fmain
