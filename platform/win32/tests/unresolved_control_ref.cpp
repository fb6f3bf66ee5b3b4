// A reference to a control its form's description does not have as that
// class: compiled with one of the cases below defined, this file must not
// compile (see CMakeLists.txt, which checks why it does not).
#include <array>

#include "win32/control_ref.h"

namespace {

constexpr std::array kControls{
    win32::ControlDescription{.kind = win32::ControlKind::OkButton, .name = "Button1", .parent = "Form1"},
};
constexpr win32::FormDescription kForm{.name = "Form1", .controls = kControls};

#if defined(MISSPELT_NAME)
constexpr win32::ControlRef<win32::BitButton> kButton{kForm, "Buton1"};
#elif defined(OTHER_CLASS)
constexpr win32::ControlRef<win32::SpeedButton> kButton{kForm, "Button1"};
#endif

}  // namespace
