#pragma once
// The kinds of control a form description can name, and their table: one
// row a kind, with the class the layer creates for it, how that control is
// made from its description row, and what the form needs to know of it.
// The factory, the form and ControlRef's check all read this table.

#include <memory>
#include <stdexcept>
#include <string_view>
#include <tuple>
#include <type_traits>

#include "win32/bit_button.h"
#include "win32/button.h"
#include "win32/edit.h"
#include "win32/glyphs.h"
#include "win32/group_box.h"
#include "win32/label.h"
#include "win32/memo.h"
#include "win32/panel.h"
#include "win32/speed_button.h"
#include "win32/status_bar.h"
#include "win32/string_grid.h"

namespace win32 {

// In the order of the table's rows.
enum class ControlKind {
    Panel,
    Label,
    Edit,
    Button,
    SpeedButton,  // flat, glyph only, never takes the focus
    GroupBox,
    Memo,
    OkButton,
    AbortButton,
    BitButton,    // caption and a glyph of its own
    StringGrid,
    StatusBar,    // a line of text; aligned to the bottom, never takes the focus
};

// What a kind is beyond its class.
struct KindTraits {
    bool holdsControls = false;  // a description may place controls in it
    bool pushButton = false;     // Return presses it while it has the focus
    bool defaultButton = false;  // Return presses it when no push button has the focus
    std::string_view caption;    // the kind's own, shown whatever the description says
    Glyph glyph = Glyph::None;   // the kind's own, shown whatever the description says
};

// A kind's row: `make(args, row, traits)` creates its control as a Class
// from the ChildArgs and its description row. The row is a
// ControlDescription, which names these kinds and so is declared after them:
// the makers take it as `const auto&`.
template <ControlKind Kind, class Class, class Make>
struct ControlKindRow {
    static constexpr ControlKind kKind = Kind;
    using Type = Class;
    KindTraits traits;
    Make make;
};

// Makes a control that needs nothing but its ChildArgs.
template <class Class>
struct MadeFromArgs {
    std::unique_ptr<Class> operator()(const ChildArgs& args, const auto& /*row*/, const KindTraits& /*traits*/) const
    {
        return std::make_unique<Class>(args);
    }
};

// The row of `Kind`, whose controls are Class objects made by `make`.
template <ControlKind Kind, class Class, class Make = MadeFromArgs<Class>>
constexpr ControlKindRow<Kind, Class, Make> KindRow(KindTraits traits = {}, Make make = {})
{
    return {traits, make};
}

// The glyph of a bitmap button: its kind's, or else its description's.
inline constexpr auto kMakeBitButton = [](const ChildArgs& args, const auto& row, const KindTraits& traits) {
    return std::make_unique<BitButton>(args, traits.glyph == Glyph::None ? row.glyph : traits.glyph,
                                       traits.defaultButton);
};

inline constexpr std::tuple kControlKinds{
    KindRow<ControlKind::Panel, Panel>({.holdsControls = true}),
    KindRow<ControlKind::Label, Label>(),
    KindRow<ControlKind::Edit, Edit>(),
    KindRow<ControlKind::Button, Button>({.pushButton = true}),
    KindRow<ControlKind::SpeedButton, SpeedButton>({}, [](const ChildArgs& args, const auto& row, const KindTraits&) {
        return std::make_unique<SpeedButton>(args, row.glyph);
    }),
    KindRow<ControlKind::GroupBox, GroupBox>({.holdsControls = true}),
    KindRow<ControlKind::Memo, Memo>({}, [](const ChildArgs& args, const auto& row, const KindTraits&) {
        auto memo = std::make_unique<Memo>(args);
        memo->SetReadOnly(row.readOnly);
        return memo;
    }),
    KindRow<ControlKind::OkButton, BitButton>(
        {.pushButton = true, .defaultButton = true, .caption = "OK", .glyph = Glyph::CheckMark}, kMakeBitButton),
    KindRow<ControlKind::AbortButton, BitButton>({.pushButton = true, .caption = "Abbrechen", .glyph = Glyph::Abort},
                                             kMakeBitButton),
    KindRow<ControlKind::BitButton, BitButton>({.pushButton = true}, kMakeBitButton),
    KindRow<ControlKind::StringGrid, StringGrid>({}, [](const ChildArgs& args, const auto& row, const KindTraits&) {
        return std::make_unique<StringGrid>(args, row.columnCount, row.columnWidth);
    }),
    KindRow<ControlKind::StatusBar, StatusBar>(),
};

// Runs `visit` on the row of `kind`; false when the table has none.
template <class Visit>
constexpr bool VisitKindRow(ControlKind kind, Visit&& visit)
{
    return std::apply(
        [&](const auto&... rows) {
            return ((std::remove_cvref_t<decltype(rows)>::kKind == kind && (visit(rows), true)) || ...);
        },
        kControlKinds);
}

static_assert(
    std::apply(
        [](const auto&... rows) {
            int index = 0;
            return ((static_cast<int>(std::remove_cvref_t<decltype(rows)>::kKind) == index++) && ...);
        },
        kControlKinds),
    "one row a kind, in the order of ControlKind");

// Whether the layer creates controls of `kind`: whether the table has its row.
constexpr bool IsCreated(ControlKind kind)
{
    return VisitKindRow(kind, [](const auto&) {});
}

// The traits of `kind`; throws std::logic_error (and so stops the build
// where it is evaluated then) for a kind the table lacks.
constexpr const KindTraits& TraitsOf(ControlKind kind)
{
    const KindTraits* traits = nullptr;
    VisitKindRow(kind, [&](const auto& row) { traits = &row.traits; });
    if (!traits) throw std::logic_error("a control kind without a row");
    return *traits;
}

// Whether every control of `kind` is a T.
template <class T>
constexpr bool IsCreatedAs(ControlKind kind)
{
    bool createdAs = false;
    VisitKindRow(kind, [&]<class Row>(const Row&) { createdAs = std::is_base_of_v<T, typename Row::Type>; });
    return createdAs;
}

}  // namespace win32
