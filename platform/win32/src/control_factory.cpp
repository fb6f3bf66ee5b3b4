#include "control_factory.h"

#include "win32/bit_button.h"
#include "win32/button.h"
#include "win32/edit.h"
#include "win32/group_box.h"
#include "win32/label.h"
#include "win32/memo.h"
#include "win32/panel.h"
#include "win32/speed_button.h"
#include "win32/string_grid.h"

namespace win32 {

namespace {
// Captions of the platform's standard bitmap buttons.
constexpr std::string_view kOkCaption = "OK";
constexpr std::string_view kAbortCaption = "Abbrechen";

std::unique_ptr<Control> CreateBare(const ControlDescription& description, const ChildArgs& args)
{
    switch (description.kind) {
    case ControlKind::Panel: return std::make_unique<Panel>(args);
    case ControlKind::Label: return std::make_unique<Label>(args);
    case ControlKind::Edit: return std::make_unique<Edit>(args);
    case ControlKind::Button: return std::make_unique<Button>(args);
    case ControlKind::SpeedButton: return std::make_unique<SpeedButton>(args, description.glyph);
    case ControlKind::GroupBox: return std::make_unique<GroupBox>(args);
    case ControlKind::Memo: {
        auto memo = std::make_unique<Memo>(args);
        memo->SetReadOnly(description.readOnly);
        return memo;
    }
    case ControlKind::OkButton: return std::make_unique<BitButton>(args, Glyph::CheckMark, true);
    case ControlKind::AbortButton: return std::make_unique<BitButton>(args, Glyph::Abort);
    case ControlKind::BitButton: return std::make_unique<BitButton>(args, description.glyph);
    case ControlKind::StringGrid:
        return std::make_unique<StringGrid>(args, description.columnCount, description.columnWidth);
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
