// Which descriptions a form can be created from, decided when the program
// is built.
#include "win32/form_description.h"

#include <array>
#include <span>

namespace {

using win32::ControlDescription;
using win32::ControlKind;

constexpr bool WellFormed(std::span<const ControlDescription> controls)
{
    return win32::IsWellFormed({.name = "Form1", .controls = controls});
}

constexpr std::array kNested{
    ControlDescription{.kind = ControlKind::Panel, .name = "Panel1", .parent = "Form1"},
    ControlDescription{.kind = ControlKind::GroupBox, .name = "Group1", .parent = "Panel1"},
    ControlDescription{.kind = ControlKind::Button, .name = "Button1", .parent = "Group1"},
    ControlDescription{.kind = ControlKind::Edit, .name = "Edit1", .parent = "Form1"},
};
static_assert(WellFormed(kNested));
static_assert(WellFormed({}));

constexpr std::array kMisspeltParent{
    ControlDescription{.kind = ControlKind::Panel, .name = "Panel1", .parent = "Form1"},
    ControlDescription{.kind = ControlKind::Button, .name = "Button1", .parent = "Panl1"},
};
static_assert(!WellFormed(kMisspeltParent));

constexpr std::array kParentDescribedAfter{
    ControlDescription{.kind = ControlKind::Button, .name = "Button1", .parent = "Panel1"},
    ControlDescription{.kind = ControlKind::Panel, .name = "Panel1", .parent = "Form1"},
};
static_assert(!WellFormed(kParentDescribedAfter));

constexpr std::array kParentNoContainer{
    ControlDescription{.kind = ControlKind::Edit, .name = "Edit1", .parent = "Form1"},
    ControlDescription{.kind = ControlKind::Button, .name = "Button1", .parent = "Edit1"},
};
static_assert(!WellFormed(kParentNoContainer));

constexpr std::array kSameName{
    ControlDescription{.kind = ControlKind::Edit, .name = "Edit1", .parent = "Form1"},
    ControlDescription{.kind = ControlKind::Button, .name = "Edit1", .parent = "Form1"},
};
static_assert(!WellFormed(kSameName));

}  // namespace
