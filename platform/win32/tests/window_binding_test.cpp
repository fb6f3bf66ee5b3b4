/*
 * Checks the link from a window handle back to the object that owns it. Bound answers with that
 * object, or with null when the handle belongs to another type, another thread, no object or a
 * destroyed window. The fixture builds a small form with two containers, and ForeignWindow
 * supplies windows that have no object. The last test sends messages through the containers, whose
 * children's windows report to them and not to the form.
 */
#include "window_binding.h"

#include <gtest/gtest.h>

#include <array>
#include <future>
#include <memory>
#include <thread>

#include "win32/form.h"
#include "win32/unique_handles.h"
#include "win32_testing/gui_test.h"

namespace {

using win32::Control;
using win32::Form;
using win32::WindowBinding;

// Both buttons sit one level below the form, so their commands reach a container first. Here each
// container stands before its children. Bounds count from the parent's corner.
constexpr std::array kControls{
    win32::ControlDescription{.kind = win32::ControlKind::Panel, .name = "Panel1", .parent = "Form1",
                              .bounds = {0, 0, 200, 40}},
    win32::ControlDescription{.kind = win32::ControlKind::Button, .name = "InPanel", .parent = "Panel1",
                              .bounds = {10, 10, 75, 25}},
    win32::ControlDescription{.kind = win32::ControlKind::GroupBox, .name = "Group1", .parent = "Form1",
                              .bounds = {0, 50, 200, 120}},
    win32::ControlDescription{.kind = win32::ControlKind::Button, .name = "InGroup", .parent = "Group1",
                              .bounds = {10, 20, 75, 25}},
    win32::ControlDescription{.kind = win32::ControlKind::Memo, .name = "Memo1", .parent = "Group1",
                              .bounds = {10, 50, 150, 60}, .readOnly = true},
};
constexpr win32::FormDescription kForm{.name = "Form1", .bounds = {0, 0, 300, 250}, .caption = "Bindung",
                                       .controls = kControls};
constexpr win32::ControlRef<win32::Panel> kPanel1{kForm, "Panel1"};
constexpr win32::ControlRef<win32::Button> kInPanel{kForm, "InPanel"};
constexpr win32::ControlRef<win32::GroupBox> kGroup1{kForm, "Group1"};
constexpr win32::ControlRef<win32::Button> kInGroup{kForm, "InGroup"};
constexpr win32::ControlRef<win32::Memo> kMemo1{kForm, "Memo1"};

// A window of no object: a plain static control on its own.
win32::UniqueWindow ForeignWindow()
{
    // Without WS_CHILD the window needs no parent. It belongs to the thread that calls this, which
    // matters to the test with two threads.
    return win32::UniqueWindow(CreateWindowExW(0, WC_STATICW, L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                               GetModuleHandleW(nullptr), nullptr));
}

class WindowBindingTest : public win32_testing::GuiTest {
protected:
    Form form{kForm};
};

TEST_F(WindowBindingTest, EachWindowGivesItsOwnObjectAndOnlyAsItsOwnType)
{
    // Held as the base type, so that its address compares directly with the Control pointer Bound
    // returns.
    const Control& memo = form.Get(kMemo1);

    EXPECT_EQ(WindowBinding<Form>::Bound(form.Handle()), &form);
    EXPECT_EQ(WindowBinding<Control>::Bound(memo.Handle()), &memo);
    EXPECT_EQ(WindowBinding<Control>::Bound(form.Get(kPanel1).Handle()), &form.Get(kPanel1));
    // Asking for the wrong type must give null, never a pointer cast to that type.
    EXPECT_EQ(WindowBinding<Control>::Bound(form.Handle()), nullptr);
    EXPECT_EQ(WindowBinding<Form>::Bound(memo.Handle()), nullptr);
}

TEST_F(WindowBindingTest, AWindowOfNoObjectGivesNull)
{
    const win32::UniqueWindow foreign = ForeignWindow();
    ASSERT_TRUE(foreign);
    // The three cases are a window of this thread without an object, a window this thread did not
    // create, and no window at all.
    for (const HWND window : {foreign.get(), GetDesktopWindow(), HWND{}}) {
        EXPECT_EQ(WindowBinding<Control>::Bound(window), nullptr);
        EXPECT_EQ(WindowBinding<Form>::Bound(window), nullptr);
    }
}

TEST_F(WindowBindingTest, AWindowOfAnotherThreadGivesNull)
{
    std::promise<HWND> made;
    std::promise<void> checked;
    std::thread other([&] {
        const win32::UniqueWindow parent = ForeignWindow();
        const win32::Button button(win32::ChildArgs{parent.get(), 1, "Knopf"});
        made.set_value(button.Handle());
        // Keeps both windows alive until the check is done. Without the wait they could be
        // destroyed first, and null would prove nothing about threads.
        checked.get_future().wait();
    });
    const HWND window = made.get_future().get();

    // EXPECT rather than ASSERT: an early return would skip set_value and destroy a thread that is
    // still joinable, which ends the process.
    EXPECT_EQ(WindowBinding<Control>::Bound(window), nullptr);
    checked.set_value();
    other.join();
}

// As when a form dies: its window takes the controls' windows with it, and
// only then do the control objects go.
TEST_F(WindowBindingTest, AWindowDestroyedBeforeItsObjectLeavesNoLink)
{
    win32::UniqueWindow parent = ForeignWindow();
    auto button = std::make_unique<win32::Button>(win32::ChildArgs{parent.get(), 1, "Knopf"});
    // Copied now, because the handle is still needed after the button's window and then the button
    // are gone.
    const HWND window = button->Handle();
    ASSERT_EQ(WindowBinding<Control>::Bound(window), button.get());

    parent.reset();

    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(WindowBinding<Control>::Bound(window), nullptr);
    button.reset();
    EXPECT_TRUE(ui.messages.empty());
}

// Panels and group boxes hand their children's commands and colour requests
// to the children's controls, as the form does for its own.
TEST_F(WindowBindingTest, ContainersHandTheirChildrensMessagesToTheirControls)
{
    for (const auto* button : {&kInPanel, &kInGroup}) {
        int clicks = 0;
        // The handler refers to this pass's counter, so the button must not be clicked after the
        // pass ends.
        form.Get(*button).onClick = [&] { ++clicks; };
        win32_testing::Click(form.Get(*button));
        EXPECT_EQ(clicks, 1) << form.Get(*button).Name();
    }

    // A read-only memo asks its group box for its colours and stays white.
    const HDC dc = GetDC(form.Get(kMemo1).Handle());
    // Windows sends WM_CTLCOLORSTATIC, not WM_CTLCOLOREDIT, for a read-only edit control. System
    // colour brushes are shared, so comparing handles is enough and nobody deletes the brush.
    const LRESULT brush = SendMessageW(form.Get(kGroup1).Handle(), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                                       reinterpret_cast<LPARAM>(form.Get(kMemo1).Handle()));
    ReleaseDC(form.Get(kMemo1).Handle(), dc);
    EXPECT_EQ(reinterpret_cast<HBRUSH>(brush), GetSysColorBrush(COLOR_WINDOW));
}

}  // namespace
