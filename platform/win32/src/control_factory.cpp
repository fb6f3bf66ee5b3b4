/*
 * Builds a control from its description: the row for its kind makes the object, then caption and
 * state are set.
 */
#include "control_factory.h"

#include <stdexcept>

#include "win32/control_kinds.h"

namespace win32 {

std::unique_ptr<Control> CreateControl(const ControlDescription& description, HWND parent, int id)
{
    const ChildArgs args{parent, id, std::string(description.name)};
    std::unique_ptr<Control> control;
    VisitKindRow(description.kind, [&](const auto& kind) {
        control = kind.make(args, description, kind.traits);
        // A caption fixed by the kind wins over the described one.
        control->SetText(kind.traits.caption.empty() ? description.caption : kind.traits.caption);
    });
    if (!control) throw std::logic_error("unknown control kind");
    // Control windows start enabled and visible.
    if (description.disabled) control->SetEnabled(false);
    if (description.hidden) control->SetVisible(false);
    return control;
}

}  // namespace win32
