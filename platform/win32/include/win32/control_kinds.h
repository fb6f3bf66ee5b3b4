#pragma once
// The class the layer creates for each kind of control: the factory makes
// that class, and a ControlRef accepts a kind only for a class it is.

#include <type_traits>

#include "win32/bit_button.h"
#include "win32/button.h"
#include "win32/edit.h"
#include "win32/form_description.h"
#include "win32/group_box.h"
#include "win32/label.h"
#include "win32/memo.h"
#include "win32/panel.h"
#include "win32/speed_button.h"
#include "win32/status_bar.h"
#include "win32/string_grid.h"

namespace win32 {

template <ControlKind Kind>
struct ControlClassOf;
template <> struct ControlClassOf<ControlKind::Panel> { using Type = Panel; };
template <> struct ControlClassOf<ControlKind::Label> { using Type = Label; };
template <> struct ControlClassOf<ControlKind::Edit> { using Type = Edit; };
template <> struct ControlClassOf<ControlKind::Button> { using Type = Button; };
template <> struct ControlClassOf<ControlKind::SpeedButton> { using Type = SpeedButton; };
template <> struct ControlClassOf<ControlKind::GroupBox> { using Type = GroupBox; };
template <> struct ControlClassOf<ControlKind::Memo> { using Type = Memo; };
template <> struct ControlClassOf<ControlKind::OkButton> { using Type = BitButton; };
template <> struct ControlClassOf<ControlKind::AbortButton> { using Type = BitButton; };
template <> struct ControlClassOf<ControlKind::BitButton> { using Type = BitButton; };
template <> struct ControlClassOf<ControlKind::StringGrid> { using Type = StringGrid; };
template <> struct ControlClassOf<ControlKind::StatusBar> { using Type = StatusBar; };

template <ControlKind Kind>
using ControlClass = typename ControlClassOf<Kind>::Type;

// Whether a control of kind `Kind` is a T.
template <class T, ControlKind Kind>
inline constexpr bool kCreatedAs = std::is_base_of_v<T, ControlClass<Kind>>;

// Whether every control of `kind` is a T.
template <class T>
constexpr bool IsCreatedAs(ControlKind kind)
{
    switch (kind) {
    case ControlKind::Panel: return kCreatedAs<T, ControlKind::Panel>;
    case ControlKind::Label: return kCreatedAs<T, ControlKind::Label>;
    case ControlKind::Edit: return kCreatedAs<T, ControlKind::Edit>;
    case ControlKind::Button: return kCreatedAs<T, ControlKind::Button>;
    case ControlKind::SpeedButton: return kCreatedAs<T, ControlKind::SpeedButton>;
    case ControlKind::GroupBox: return kCreatedAs<T, ControlKind::GroupBox>;
    case ControlKind::Memo: return kCreatedAs<T, ControlKind::Memo>;
    case ControlKind::OkButton: return kCreatedAs<T, ControlKind::OkButton>;
    case ControlKind::AbortButton: return kCreatedAs<T, ControlKind::AbortButton>;
    case ControlKind::BitButton: return kCreatedAs<T, ControlKind::BitButton>;
    case ControlKind::StringGrid: return kCreatedAs<T, ControlKind::StringGrid>;
    case ControlKind::StatusBar: return kCreatedAs<T, ControlKind::StatusBar>;
    }
    return false;
}

}  // namespace win32
