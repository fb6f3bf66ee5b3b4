#include "control_factory.h"

#include <stdexcept>
#include <utility>

#include "win32/control_kinds.h"

namespace win32 {

namespace {
// Captions of the platform's standard bitmap buttons.
constexpr std::string_view kOkCaption = "OK";
constexpr std::string_view kAbortCaption = "Abbrechen";

// The class of `Kind`, made with `arguments`.
template <ControlKind Kind, class... Arguments>
std::unique_ptr<ControlClass<Kind>> Make(Arguments&&... arguments)
{
    return std::make_unique<ControlClass<Kind>>(std::forward<Arguments>(arguments)...);
}

std::unique_ptr<Control> CreateBare(const ControlDescription& description, const ChildArgs& args)
{
    switch (description.kind) {
    case ControlKind::Panel: return Make<ControlKind::Panel>(args);
    case ControlKind::Label: return Make<ControlKind::Label>(args);
    case ControlKind::Edit: return Make<ControlKind::Edit>(args);
    case ControlKind::Button: return Make<ControlKind::Button>(args);
    case ControlKind::SpeedButton: return Make<ControlKind::SpeedButton>(args, description.glyph);
    case ControlKind::GroupBox: return Make<ControlKind::GroupBox>(args);
    case ControlKind::Memo: {
        auto memo = Make<ControlKind::Memo>(args);
        memo->SetReadOnly(description.readOnly);
        return memo;
    }
    case ControlKind::OkButton: return Make<ControlKind::OkButton>(args, Glyph::CheckMark, true);
    case ControlKind::AbortButton: return Make<ControlKind::AbortButton>(args, Glyph::Abort);
    case ControlKind::BitButton: return Make<ControlKind::BitButton>(args, description.glyph);
    case ControlKind::StringGrid:
        return Make<ControlKind::StringGrid>(args, description.columnCount, description.columnWidth);
    case ControlKind::StatusBar: return Make<ControlKind::StatusBar>(args);
    }
    throw std::logic_error("unknown control kind");
}

std::string_view Caption(const ControlDescription& description)
{
    switch (description.kind) {
    case ControlKind::OkButton: return kOkCaption;
    case ControlKind::AbortButton: return kAbortCaption;
    default: return description.caption;
    }
}
}  // namespace

std::unique_ptr<Control> CreateControl(const ControlDescription& description, HWND parent, int id)
{
    std::unique_ptr<Control> control = CreateBare(description, {parent, id, std::string(description.name)});
    control->SetText(Caption(description));
    if (description.disabled) control->SetEnabled(false);
    if (description.hidden) control->SetVisible(false);
    return control;
}

}  // namespace win32
