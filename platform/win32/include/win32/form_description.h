#pragma once
// A window's layout as data, the way a form designer stores it: the form's
// own settings and a table of its controls. Handlers are connected in the
// window's code, where the compiler checks them.

#include <span>
#include <string_view>

#include "win32/glyphs.h"

namespace win32 {

enum class ControlKind {
    Panel,
    Label,
    Edit,
    Button,
    SpeedButton,  // flat, glyph only, never takes the focus
    GroupBox,
    Memo,
    OkButton,     // caption "OK", check-mark glyph, the default button
    AbortButton,  // caption "Abbrechen", abort glyph
    BitButton,    // caption and a glyph of its own
    StringGrid,
};

enum class Align { None, Top, Client };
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
    std::span<const ControlDescription> controls;
};

}  // namespace win32
