#pragma once
// The layout of the directory update window (the settings that differ from
// the defaults), and the controls of it that its code, its tests and the
// benchmark reach (Tfmain::Get), checked against the layout when the program
// is built.

#include <array>

#include "velmora/core/default_paths.h"
#include "velmora/core/user_table.h"
#include "win32/control_ref.h"

namespace velmora::fmain {

inline constexpr std::array kControls{
    win32::ControlDescription{.kind = win32::ControlKind::Panel, .name = "Panel1", .parent = "fmain",
                              .bounds = {0, 0, 0, 41}, .caption = " ", .tabOrder = 0, .align = win32::Align::Top},
    win32::ControlDescription{.kind = win32::ControlKind::Label, .name = "Label1", .parent = "Panel1",
                              .bounds = {10, 15, 21, 13}, .caption = "CSV"},
    win32::ControlDescription{.kind = win32::ControlKind::Edit, .name = "csv", .parent = "Panel1",
                              .bounds = {50, 10, 211, 21}, .caption = kDefaultUserListPath, .tabOrder = 1},
    win32::ControlDescription{.kind = win32::ControlKind::SpeedButton, .name = "SpeedButton1", .parent = "Panel1",
                              .bounds = {265, 10, 23, 22}, .glyph = win32::Glyph::OpeningFolder},
    win32::ControlDescription{.kind = win32::ControlKind::Button, .name = "btread", .parent = "Panel1",
                              .bounds = {295, 10, 75, 25}, .caption = "Einlesen", .tabOrder = 0},
    win32::ControlDescription{.kind = win32::ControlKind::Label, .name = "Label2", .parent = "Panel1",
                              .bounds = {375, 15, 27, 13}, .caption = "Skript"},
    win32::ControlDescription{.kind = win32::ControlKind::Edit, .name = "skript", .parent = "Panel1",
                              .bounds = {410, 10, 131, 21}, .caption = kDefaultScriptPath, .tabOrder = 2},
    win32::ControlDescription{.kind = win32::ControlKind::Button, .name = "btvb", .parent = "Panel1",
                              .bounds = {555, 10, 75, 25}, .caption = "Skript", .tabOrder = 3, .disabled = true},
    win32::ControlDescription{.kind = win32::ControlKind::StringGrid, .name = "grid", .parent = "fmain",
                              .bounds = {0, 41, 0, 0}, .tabOrder = 1, .align = win32::Align::Client,
                              .columnCount = kUserTableColumns, .columnWidth = 120},
    win32::ControlDescription{.kind = win32::ControlKind::StatusBar, .name = "StatusBar1", .parent = "fmain",
                              .bounds = {0, 0, 0, 19}, .align = win32::Align::Bottom},
};

inline constexpr win32::FormDescription kForm{
    .name = "fmain",
    .bounds = {193, 107, 1164, 675},
    .caption = "Velmora",
    .state = win32::WindowState::Maximized,
    .font = {"MS Sans Serif", -11},
    // Room for the table's header and two lines under it; the line's tooltip
    // holds what more it has to say.
    .minimumSize = {200, 120},
    .controls = kControls,
};
static_assert(win32::IsWellFormed(kForm));

// The filter of the window's open-file dialog `Open`.
inline constexpr const char* kUserListFilter = "CSV-Dateien|*.csv|Alle Dateien|*.*";

inline constexpr win32::ControlRef<win32::Edit> csv{kForm, "csv"};
inline constexpr win32::ControlRef<win32::SpeedButton> SpeedButton1{kForm, "SpeedButton1"};
inline constexpr win32::ControlRef<win32::Button> btread{kForm, "btread"};
inline constexpr win32::ControlRef<win32::Edit> skript{kForm, "skript"};
inline constexpr win32::ControlRef<win32::Button> btvb{kForm, "btvb"};
inline constexpr win32::ControlRef<win32::StringGrid> grid{kForm, "grid"};
inline constexpr win32::ControlRef<win32::StatusBar> StatusBar1{kForm, "StatusBar1"};

}  // namespace velmora::fmain
