/*
 * Holds the layout of the hosts update window as constant data and hands it out by reference. The
 * controls name their parents, the form description gathers them, and the whole is checked while
 * compiling. The typed references at the end look controls up by the same names, so a renamed
 * control has to be renamed there too.
 */
#include "form1_form.h"

#include <array>

#include "quindle/app/form1_controls.h"

namespace quindle {

namespace {

using win32::ControlKind;

// The notice, the first lines of Memo1; several end with a space.
constexpr std::string_view kNotice =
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

// Tab order counts within one parent, which is why GroupBox1 and Memo1 can both have 0. The three
// buttons share a column 30 apart and are 25 high, leaving gaps of 5. OK and abort have no caption
// here.
constexpr std::array kControls{
    win32::ControlDescription{.kind = ControlKind::GroupBox, .name = "GroupBox1", .parent = "Form1",
                              .bounds = {5, 10, 266, 146}, .caption = "Hinweis", .tabOrder = 0},
    win32::ControlDescription{.kind = ControlKind::Memo, .name = "Memo1", .parent = "GroupBox1",
                              .bounds = {2, 15, 262, 129}, .caption = kNotice, .tabOrder = 0},
    win32::ControlDescription{.kind = ControlKind::OkButton, .name = "change", .parent = "Form1",
                              .bounds = {285, 15, 81, 25}, .tabOrder = 1},
    win32::ControlDescription{.kind = ControlKind::AbortButton, .name = "ende", .parent = "Form1",
                              .bounds = {285, 45, 81, 25}, .tabOrder = 2},
    win32::ControlDescription{.kind = ControlKind::BitButton, .name = "BitBtn1", .parent = "Form1",
                              .bounds = {285, 75, 81, 25}, .caption = "Speichern", .tabOrder = 3, .hidden = true,
                              .glyph = win32::Glyph::Diskette},
};

constexpr win32::FormDescription kForm1{
    .name = "Form1",
    .bounds = {424, 339, 419, 223},
    .caption = "Änderungen der Hosts",
    .state = win32::WindowState::Normal,
    .centred = true,
    .font = {"MS Sans Serif", -11},
    .controls = kControls,
};
// A layout that breaks the rules of IsWellFormed stops the build instead of failing when the
// window opens.
static_assert(win32::IsWellFormed(kForm1));

}  // namespace

const win32::FormDescription& Form1Description()
{
    // The description has static storage, so the reference stays valid for the whole run.
    return kForm1;
}

namespace form1 {
constexpr win32::ControlRef<win32::GroupBox> GroupBox1{kForm1, "GroupBox1"};
constexpr win32::ControlRef<win32::Memo> Memo1{kForm1, "Memo1"};
// The OkButton and AbortButton kinds are reached as BitButton, just like the plain BitButton kind.
constexpr win32::ControlRef<win32::BitButton> change{kForm1, "change"};
constexpr win32::ControlRef<win32::BitButton> ende{kForm1, "ende"};
constexpr win32::ControlRef<win32::BitButton> BitBtn1{kForm1, "BitBtn1"};
}  // namespace form1

}  // namespace quindle
