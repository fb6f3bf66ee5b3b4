#pragma once
// The layout of the hosts update window (the settings that differ from the
// defaults), and the controls of it that its code and its tests reach
// (TForm1::Get), checked against the layout when the program is built.

#include <array>
#include <string_view>

#include "win32/control_ref.h"

namespace quindle::form1 {

// The notice, the first lines of Memo1; several end with a space.
inline constexpr std::string_view kNotice =
    "Dieses Programm fügt zwei Zeilen an die \r\n"
    "Systemdatei \r\n"
    "\"Hosts\", um die Namensauflösung an wichtige \r\n"
    "Server \r\n"
    "zu vereinfachen.\r\n"
    "\r\n"
    "Dieser Vorgang kann nur als Administrator \r\n"
    "durchgeführt werden!\r\n"
    "\r\n"
    "Klicken Sie auf \"OK\", um die Änderungen \r\n"
    "durchzuführen.";

inline constexpr std::array kControls{
    win32::ControlDescription{.kind = win32::ControlKind::GroupBox, .name = "GroupBox1", .parent = "Form1",
                              .bounds = {5, 10, 266, 146}, .caption = "Hinweis", .tabOrder = 0},
    win32::ControlDescription{.kind = win32::ControlKind::Memo, .name = "Memo1", .parent = "GroupBox1",
                              .bounds = {2, 15, 262, 129}, .caption = kNotice, .tabOrder = 0},
    win32::ControlDescription{.kind = win32::ControlKind::OkButton, .name = "change", .parent = "Form1",
                              .bounds = {285, 15, 81, 25}, .tabOrder = 1},
    win32::ControlDescription{.kind = win32::ControlKind::AbortButton, .name = "ende", .parent = "Form1",
                              .bounds = {285, 45, 81, 25}, .tabOrder = 2},
    win32::ControlDescription{.kind = win32::ControlKind::BitButton, .name = "BitBtn1", .parent = "Form1",
                              .bounds = {285, 75, 81, 25}, .caption = "Speichern", .tabOrder = 3, .hidden = true,
                              .glyph = win32::Glyph::Diskette},
};

inline constexpr win32::FormDescription kForm{
    .name = "Form1",
    .bounds = {424, 339, 419, 223},
    .caption = "Änderungen der Hosts",
    .font = {"MS Sans Serif", -11},
    .controls = kControls,
};
static_assert(win32::IsWellFormed(kForm));

inline constexpr win32::ControlRef<win32::GroupBox> GroupBox1{kForm, "GroupBox1"};
inline constexpr win32::ControlRef<win32::Memo> Memo1{kForm, "Memo1"};
inline constexpr win32::ControlRef<win32::BitButton> change{kForm, "change"};
inline constexpr win32::ControlRef<win32::BitButton> ende{kForm, "ende"};
inline constexpr win32::ControlRef<win32::BitButton> BitBtn1{kForm, "BitBtn1"};

}  // namespace quindle::form1
