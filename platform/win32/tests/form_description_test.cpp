// Which descriptions a form can be created from, decided when the program
// is built.
#include "win32/form_description.h"

#include <algorithm>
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

// Descriptions no form can be created from, one reason each.
constexpr std::array<std::array<ControlDescription, 2>, 4> kIllFormed{{
    {{{.kind = ControlKind::Panel, .name = "Panel1", .parent = "Form1"},
      {.kind = ControlKind::Button, .name = "Button1", .parent = "Panl1"}}},  // a misspelt parent
    {{{.kind = ControlKind::Button, .name = "Button1", .parent = "Panel1"},
      {.kind = ControlKind::Panel, .name = "Panel1", .parent = "Form1"}}},  // the parent described after
    {{{.kind = ControlKind::Edit, .name = "Edit1", .parent = "Form1"},
      {.kind = ControlKind::Button, .name = "Button1", .parent = "Edit1"}}},  // a parent that holds no controls
    {{{.kind = ControlKind::Edit, .name = "Edit1", .parent = "Form1"},
      {.kind = ControlKind::Button, .name = "Edit1", .parent = "Form1"}}},  // two controls of one name
}};
static_assert(std::ranges::none_of(kIllFormed, [](const auto& controls) { return WellFormed(controls); }));

// A kind the table of kinds has no row for: the layer cannot create it.
static_assert(!WellFormed(std::array{
    ControlDescription{.kind = static_cast<ControlKind>(-1), .name = "Control1", .parent = "Form1"}}));

}  // namespace
