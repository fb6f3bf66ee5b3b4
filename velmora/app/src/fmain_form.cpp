/*
 * Describes the main window as compile-time data: a table of controls, linked into a tree by
 * parent names, goes into one form description that is checked while compiling. FmainDescription
 * hands that description out, and the typed references at the end name single controls in it.
 * Other code reaches a control through its reference, so the name strings in the table and in the
 * references must agree.
 */
#include "fmain_form.h"

#include <array>

#include "velmora/core/default_paths.h"
#include "velmora/app/fmain_controls.h"
#include "velmora/core/user_table.h"

namespace velmora {

namespace {

using win32::Align;
using win32::ControlKind;
using win32::Glyph;

// Bounds are left, top, width and height for 96 dpi; at 144 dpi btread's 295, 10, 75 x 25 becomes
// 443, 15, 113 x 38. A zero size belongs to an aligned control, which takes that extent from the
// window; the grid fills what the panel and status bar leave. With tab order 0 inside the first
// panel, btread has the focus at the start, so Return presses it.
constexpr std::array kControls{
    win32::ControlDescription{.kind = ControlKind::Panel, .name = "Panel1", .parent = "fmain",
                              .bounds = {0, 0, 0, 41}, .caption = " ", .tabOrder = 0, .align = Align::Top},
    win32::ControlDescription{.kind = ControlKind::Label, .name = "Label1", .parent = "Panel1",
                              .bounds = {10, 15, 21, 13}, .caption = "CSV"},
    win32::ControlDescription{.kind = ControlKind::Edit, .name = "csv", .parent = "Panel1",
                              .bounds = {50, 10, 211, 21}, .caption = kDefaultUserListPath, .tabOrder = 1},
    win32::ControlDescription{.kind = ControlKind::SpeedButton, .name = "SpeedButton1", .parent = "Panel1",
                              .bounds = {265, 10, 23, 22}, .glyph = Glyph::OpeningFolder},
    win32::ControlDescription{.kind = ControlKind::Button, .name = "btread", .parent = "Panel1",
                              .bounds = {295, 10, 75, 25}, .caption = "Einlesen", .tabOrder = 0},
    win32::ControlDescription{.kind = ControlKind::Label, .name = "Label2", .parent = "Panel1",
                              .bounds = {375, 15, 27, 13}, .caption = "Skript"},
    win32::ControlDescription{.kind = ControlKind::Edit, .name = "skript", .parent = "Panel1",
                              .bounds = {410, 10, 131, 21}, .caption = kDefaultScriptPath, .tabOrder = 2},
    win32::ControlDescription{.kind = ControlKind::Button, .name = "btvb", .parent = "Panel1",
                              .bounds = {555, 10, 75, 25}, .caption = "Skript", .tabOrder = 3, .disabled = true},
    win32::ControlDescription{.kind = ControlKind::StringGrid, .name = "grid", .parent = "fmain",
                              .bounds = {0, 41, 0, 0}, .tabOrder = 1, .align = Align::Client,
                              .columnCount = kUserTableColumns, .columnWidth = 120},
    win32::ControlDescription{.kind = ControlKind::StatusBar, .name = "StatusBar1", .parent = "fmain",
                              .bounds = {0, 0, 0, 19}, .align = Align::Bottom},
};

constexpr win32::FormDescription kFmain{
    .name = "fmain",
    .bounds = {193, 107, 1164, 675},
    .caption = "Velmora",
    .state = win32::WindowState::Maximized,
    .centred = true,
    .font = {"MS Sans Serif", -11},
    .controls = kControls,
};
// A description that breaks the form rules stops the build instead of failing when the window
// opens.
static_assert(win32::IsWellFormed(kFmain));

}  // namespace

// The reference stays valid for the whole run, as it names a constant with static storage.
const win32::FormDescription& FmainDescription()
{
    return kFmain;
}

namespace fmain {
// The template argument is the type that Get returns, so it has to match the kind in the table.
// Constants at namespace scope are local to their file unless declared extern before, which is why
// fmain_controls.h must stay included here.
constexpr win32::ControlRef<win32::Edit> csv{kFmain, "csv"};
constexpr win32::ControlRef<win32::SpeedButton> SpeedButton1{kFmain, "SpeedButton1"};
constexpr win32::ControlRef<win32::Button> btread{kFmain, "btread"};
constexpr win32::ControlRef<win32::Edit> skript{kFmain, "skript"};
constexpr win32::ControlRef<win32::Button> btvb{kFmain, "btvb"};
constexpr win32::ControlRef<win32::StringGrid> grid{kFmain, "grid"};
constexpr win32::ControlRef<win32::StatusBar> StatusBar1{kFmain, "StatusBar1"};
}  // namespace fmain

}  // namespace velmora
