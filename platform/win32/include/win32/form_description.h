#pragma once
// A window's layout as data, the way a form designer stores it: the form's
// own settings and a table of its controls. Handlers are connected in the
// window's code, where the compiler checks them.

#include <cstddef>
#include <span>
#include <string_view>

#include "win32/control_kinds.h"
#include "win32/glyphs.h"

namespace win32 {

// Top and Bottom take the form's edge in description order; Client then
// fills what is left.
enum class Align { None, Top, Bottom, Client };
enum class WindowState { Normal, Maximized };

// Pixels at 96 DPI, relative to the parent's client area (for a form: its
// outer size).
struct Bounds {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const Bounds&) const = default;
};

inline constexpr int kNoTabStop = -1;

struct ControlDescription {
    ControlKind kind = ControlKind::Label;
    std::string_view name;
    std::string_view parent;   // the form's name or a panel's / group box's
    Bounds bounds;
    std::string_view caption;  // UTF-8; for a memo its lines, separated by CR LF
    int tabOrder = kNoTabStop;
    bool disabled = false;
    bool hidden = false;
    bool readOnly = false;
    Glyph glyph = Glyph::None;
    Align align = Align::None;
    int columnCount = 0;       // string grid
    int columnWidth = 0;       // string grid, at 96 DPI
};

// The smallest outer size the user can give a form, at 96 DPI; 0: the
// system's.
struct MinimumSize {
    int width = 0;
    int height = 0;
};

struct FontDescription {
    std::string_view name;
    int height = 0;  // at 96 DPI; negative: character height
};

struct FormDescription {
    std::string_view name;
    Bounds bounds;
    std::string_view caption;
    WindowState state = WindowState::Normal;
    bool centred = true;
    FontDescription font;
    MinimumSize minimumSize;
    std::span<const ControlDescription> controls;
};

// Whether a form can be created from `form`: each control is of a kind the
// layer creates, no two controls share a name, and each control's parent is
// the form or a control described before it whose kind holds controls (the
// form creates them in order). A program checks its forms' descriptions with
// static_assert, so that a misspelt parent, or a kind added without its row
// in the table of kinds, stops the build.
constexpr bool IsWellFormed(const FormDescription& form)
{
    for (std::size_t i = 0; i < form.controls.size(); ++i) {
        const ControlDescription& control = form.controls[i];
        if (!IsCreated(control.kind)) return false;
        bool parentFound = control.parent == form.name;
        for (std::size_t j = 0; j < i; ++j) {
            const ControlDescription& earlier = form.controls[j];
            if (earlier.name == control.name) return false;
            if (earlier.name == control.parent && TraitsOf(earlier.kind).holdsControls) parentFound = true;
        }
        if (!parentFound) return false;
    }
    return true;
}

}  // namespace win32
