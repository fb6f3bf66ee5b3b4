#include "win32/form.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <thread>
#include <type_traits>

#include "rtl/error.h"
#include "rtl/wide_text.h"
#include "win32/application.h"
#include "win32/button.h"
#include "win32/dpi.h"
#include "win32/edit.h"
#include "win32/panel.h"
#include "win32/status_bar.h"
#include "win32_testing/gui_test.h"

namespace {

// Only the layer binds a window to an object: nobody can wrap a window of
// their own (or another object's) in a Control.
static_assert(!std::is_constructible_v<win32::Control, HWND, std::string>);
static_assert(!std::is_constructible_v<win32::Button, HWND, std::string>);

constexpr std::array kControls{
    win32::ControlDescription{.kind = win32::ControlKind::Panel, .name = "Panel1", .parent = "Form1",
                              .bounds = {0, 0, 0, 41}, .tabOrder = 0, .align = win32::Align::Top},
    win32::ControlDescription{.kind = win32::ControlKind::Edit, .name = "Edit1", .parent = "Panel1",
                              .bounds = {10, 10, 100, 21}, .caption = "Größe", .tabOrder = 1},
    win32::ControlDescription{.kind = win32::ControlKind::Button, .name = "Button1", .parent = "Panel1",
                              .bounds = {120, 10, 75, 25}, .caption = "Los", .tabOrder = 0, .disabled = true},
    win32::ControlDescription{.kind = win32::ControlKind::OkButton, .name = "Button2", .parent = "Form1",
                              .bounds = {220, 60, 81, 25}, .tabOrder = 1},
};
constexpr win32::FormDescription kForm{.name = "Form1", .bounds = {0, 0, 400, 200}, .caption = "Prüfform",
                                       .font = {"MS Sans Serif", -11}, .controls = kControls};
constexpr win32::ControlRef<win32::Panel> kPanel1{kForm, "Panel1"};
constexpr win32::ControlRef<win32::Edit> kEdit1{kForm, "Edit1"};
constexpr win32::ControlRef<win32::Button> kButton1{kForm, "Button1"};
// An OK button is a BitButton, so also a Button and a Control.
constexpr win32::ControlRef<win32::Control> kButton2{kForm, "Button2"};
constexpr win32::ControlRef<win32::Button> kOkButton{kForm, "Button2"};
static_assert(win32::IsWellFormed(kForm));

// A form whose button runs what the test puts in `click`; its OK button
// counts its own clicks.
class TestForm : public win32::Form {
public:
    TestForm() : Form(kForm)
    {
        Get(kButton1).onClick = [this] {
            ++clicks;
            click();
        };
        Get(kOkButton).onClick = [this] { ++okClicks; };
    }
    int clicks = 0;
    int okClicks = 0;
    std::function<void()> click = [] {};
};

class FormTest : public win32_testing::GuiTest {
protected:
    TestForm form;
    win32::Button& button = form.Get(kButton1);
};

TEST_F(FormTest, CreatesTheDescribedControlsWithTheirSettings)
{
    EXPECT_EQ(win32::WindowText(form.Handle()), "Prüfform");
    EXPECT_EQ(form.Get(kEdit1).Text(), "Größe");
    EXPECT_FALSE(button.Enabled());
    EXPECT_EQ(GetParent(button.Handle()), form.Get(kPanel1).Handle());
}

TEST_F(FormTest, TheFirstFormIsTheMainForm)
{
    EXPECT_EQ(win32::Application::Instance().MainForm(), &form);
}

TEST_F(FormTest, AnErrorInAHandlerReachesTheDefaultHandlerAndTheFormGoesOn)
{
    form.click = [] { throw rtl::IoError(2); };
    form.Show();
    button.SetEnabled(true);
    win32_testing::Click(button);
    win32_testing::Click(button);

    EXPECT_EQ(form.clicks, 2);
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[0].text, "Datei nicht gefunden.");
    EXPECT_EQ(ui.messages[0].kind, win32::MessageKind::Error);
    EXPECT_TRUE(IsWindow(form.Handle()));
}

struct ErrorCase {
    const char* what;
    std::function<void()> raise;
    const char* message;
};

class FormErrorTest : public FormTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(FormErrorTest, TheErrorBoxAlwaysSaysSomething)
{
    form.click = GetParam().raise;
    button.SetEnabled(true);
    win32_testing::Click(button);

    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].kind, win32::MessageKind::Error);
    EXPECT_EQ(ui.messages[0].text, GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Errors, FormErrorTest,
    ::testing::Values(ErrorCase{"io", [] { throw rtl::IoError(5); }, "Dateizugriff verweigert."},
                      ErrorCase{"std", [] { throw std::runtime_error("Kaputt"); }, "Kaputt."},
                      ErrorCase{"memory", [] { throw std::bad_alloc(); }, "Zu wenig Arbeitsspeicher."},
                      ErrorCase{"foreign", [] { throw 42; }, "Unbekannter Fehler."},
                      ErrorCase{"empty", [] { throw std::runtime_error(""); }, "Unbekannter Fehler."}),
    [](const auto& test) { return std::string(test.param.what); });

TEST_F(FormTest, ClosingTheMainFormEndsTheApplicationAndMessagesNoLongerWait)
{
    form.Show();
    form.Close();

    EXPECT_TRUE(win32::Application::Instance().Terminated());
    EXPECT_FALSE(IsWindowVisible(form.Handle()));
    win32::Application::Instance().ShowMessage("niemand liest das");
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_TRUE(win32_testing::PumpMessages());
}

// Both programs' windows are forms of this layer and close through it: the
// user's close box (WM_CLOSE) ends the program, also after texts were read.
TEST_F(FormTest, ClosingByTheWindowAfterItsTextsWereReadEndsTheApplication)
{
    form.Show();
    ASSERT_EQ(win32::WindowText(form.Handle()), "Prüfform");
    ASSERT_EQ(win32::WindowText(button.Handle()), "Los");

    SendMessageW(form.Handle(), WM_CLOSE, 0, 0);

    EXPECT_TRUE(win32::Application::Instance().Terminated());
    EXPECT_TRUE(IsWindow(form.Handle()));  // hidden by Close, not destroyed
    EXPECT_FALSE(IsWindowVisible(form.Handle()));
    EXPECT_TRUE(win32_testing::PumpMessages());
}

TEST_F(FormTest, AControlWindowOutlivingItsObjectNoLongerReachesIt)
{
    int clicks = 0;
    auto extra = std::make_unique<win32::Button>(win32::ChildArgs{form.Handle(), 900, "Extra"});
    extra->onClick = [&] { ++clicks; };
    const HWND window = extra->Handle();
    MoveWindow(window, 10, 100, 75, 25, FALSE);  // BM_CLICK presses in the button's middle
    SendMessageW(window, BM_CLICK, 0, 0);
    ASSERT_EQ(clicks, 1);

    extra.reset();
    ASSERT_TRUE(IsWindow(window));
    SendMessageW(window, BM_CLICK, 0, 0);

    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(ui.messages.empty());
}

// Keys reach a control from the start: the first in tab order that can take
// the focus has it (Button1 comes first, but is disabled).
TEST_F(FormTest, OnceShownTheFirstControlInTabOrderHasTheFocus)
{
    form.Show();
    win32_testing::PumpMessages();

    EXPECT_EQ(GetFocus(), form.Get(kEdit1).Handle());
}

// As after a message box: the focus returns to the control that had it, or,
// when that one was hidden meanwhile, to the first in tab order.
TEST_F(FormTest, BackInTheFormTheFocusReturnsToAControl)
{
    const HWND button2 = form.Get(kButton2).Handle();
    form.Show();
    for (const bool hidden : {false, true}) {
        SetFocus(button2);
        {
            const win32::UniqueWindow other(CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50,
                                                            nullptr, nullptr, GetModuleHandleW(nullptr), nullptr));
            SetActiveWindow(other.get());
            ASSERT_NE(GetFocus(), button2);
            form.Get(kButton2).SetVisible(!hidden);
        }
        SetActiveWindow(form.Handle());
        win32_testing::PumpMessages();

        EXPECT_EQ(GetFocus(), hidden ? form.Get(kEdit1).Handle() : button2) << "hidden " << hidden;
    }
}

// Return, as the message loop hands it to the dialog manager: the push
// button that has the focus takes it, also when the focus came without Tab
// (at the start, by a click); elsewhere the OK button does.
TEST_F(FormTest, ReturnPressesThePushButtonThatHasTheFocusElseTheOkButton)
{
    struct Case {
        const char* focus;
        HWND window;
        int clicks;
        int okClicks;
    };
    form.Show();
    button.SetEnabled(true);
    const Case cases[] = {
        {"Button1", button.Handle(), 1, 0},
        {"OK", form.Get(kButton2).Handle(), 0, 1},
        {"Edit1", form.Get(kEdit1).Handle(), 0, 1},
    };
    for (const Case& focused : cases) {
        form.clicks = form.okClicks = 0;
        SetFocus(focused.window);
        MSG key{focused.window, WM_KEYDOWN, VK_RETURN, 0, 0, {}};
        EXPECT_TRUE(IsDialogMessageW(form.Handle(), &key));
        win32_testing::PumpMessages();

        EXPECT_EQ(form.clicks, focused.clicks) << focused.focus;
        EXPECT_EQ(form.okClicks, focused.okClicks) << focused.focus;
    }
}

TEST_F(FormTest, AnActionPostedFromAnotherThreadRunsOnTheFormsThread)
{
    DWORD ranOn = 0;
    std::thread([&] { form.PostAction([&] { ranOn = GetCurrentThreadId(); }); }).join();
    EXPECT_EQ(ranOn, 0u);
    win32_testing::PumpMessages();

    EXPECT_EQ(ranOn, GetCurrentThreadId());
}

TEST_F(FormTest, TheTopPanelSpansTheClientWidth)
{
    RECT client;
    RECT panel;
    GetClientRect(form.Handle(), &client);
    GetWindowRect(form.Get(kPanel1).Handle(), &panel);
    EXPECT_EQ(panel.right - panel.left, client.right);
    EXPECT_EQ(panel.bottom - panel.top, 41);
}

TEST_F(FormTest, AMoveToAMonitorOf144DpiRescalesFontsAndBounds)
{
    win32_testing::ExpectFontsRescaled(form.Handle(), 144);

    using win32_testing::BoundsInParent;
    EXPECT_EQ(BoundsInParent(form.Get(kEdit1).Handle()), (win32::Bounds{15, 15, 150, 32}));
    EXPECT_EQ(BoundsInParent(form.Get(kButton2).Handle()), (win32::Bounds{330, 90, 122, 38}));
    EXPECT_EQ(BoundsInParent(form.Get(kPanel1).Handle()).height, 62);
    RECT window;
    GetWindowRect(form.Handle(), &window);
    EXPECT_EQ(window.right - window.left, 600);
}

// Described in an order that the layout must not follow: the client area
// is what the edges leave, whichever comes first.
constexpr std::array kAlignedControls{
    win32::ControlDescription{.kind = win32::ControlKind::StatusBar, .name = "Status1", .parent = "Form1",
                              .bounds = {0, 0, 0, 19}, .align = win32::Align::Bottom},
    win32::ControlDescription{.kind = win32::ControlKind::StringGrid, .name = "Grid1", .parent = "Form1",
                              .align = win32::Align::Client, .columnCount = 3, .columnWidth = 50},
    win32::ControlDescription{.kind = win32::ControlKind::Panel, .name = "Panel1", .parent = "Form1",
                              .bounds = {0, 0, 0, 41}, .align = win32::Align::Top},
};
constexpr win32::FormDescription kAlignedForm{.name = "Form1", .bounds = {0, 0, 400, 300}, .caption = "Ränder",
                                              .minimumSize = {200, 120}, .controls = kAlignedControls};
constexpr win32::ControlRef<win32::Control> kAlignedStatus{kAlignedForm, "Status1"};
constexpr win32::ControlRef<win32::Control> kAlignedGrid{kAlignedForm, "Grid1"};
constexpr win32::ControlRef<win32::Control> kAlignedPanel{kAlignedForm, "Panel1"};

TEST_F(FormTest, TheEdgesAreLaidOutFirstAndTheClientControlFillsTheRest)
{
    const win32::Form aligned{kAlignedForm};
    const auto bounds = [&](const win32::ControlRef<win32::Control>& control) {
        return win32_testing::BoundsInParent(aligned.Get(control).Handle());
    };
    for (const UINT dpi : {96u, 144u}) {
        if (dpi != win32::kDesignDpi) {
            EXPECT_EQ(win32_testing::ChangeDpi(aligned.Handle(), dpi), 0);
        }
        RECT client;
        GetClientRect(aligned.Handle(), &client);
        const int width = client.right;
        const int panel = win32::Scale(41, dpi);
        const int status = win32::Scale(19, dpi);
        EXPECT_EQ(bounds(kAlignedPanel), (win32::Bounds{0, 0, width, panel})) << dpi;
        EXPECT_EQ(bounds(kAlignedStatus), (win32::Bounds{0, client.bottom - status, width, status})) << dpi;
        EXPECT_EQ(bounds(kAlignedGrid), (win32::Bounds{0, panel, width, client.bottom - status - panel})) << dpi;
    }
}

// The status line's text wraps at its width: the line grows to the height
// of the wrapped text and the grid gives up the room, as long as the grid
// keeps half of what it has beside a line of one; a text that needs more
// shows in part, and whole in the line's tooltip. Each case sets the text,
// then the form's width.
TEST_F(FormTest, TheStatusLineGrowsWithItsWrappedTextWhileTheGridKeepsHalfItsRoomBeyondThatItsTooltipHoldsIt)
{
    const win32::Form aligned{kAlignedForm};
    const HWND status = aligned.Get(kAlignedStatus).Handle();
    const auto words = [](int count) {
        std::string text;
        for (int i = 0; i < count; ++i) text += (i ? " Zeile " : "Zeile ") + std::to_string(i + 2) + ":";
        return text;
    };
    const struct {
        int formWidth;
        int words;
        bool wraps;       // the text needs more than one line
        bool showsWhole;  // and the grid can give up the room for it
    } cases[] = {
        {400, 3, false, true}, {400, 30, true, true}, {250, 30, true, true}, {250, 80, true, false}, {250, 0, false, true},
    };
    for (const auto& tried : cases) {
        const std::string text = words(tried.words);
        SCOPED_TRACE(std::to_string(tried.formWidth) + " pixels wide, " + std::to_string(tried.words) + " words");
        aligned.Get(kAlignedStatus).SetText(text);
        SetWindowPos(aligned.Handle(), nullptr, 0, 0, tried.formWidth, 300, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);

        RECT client;
        GetClientRect(aligned.Handle(), &client);
        const win32::Bounds line = win32_testing::BoundsInParent(status);
        const win32::Bounds grid = win32_testing::BoundsInParent(aligned.Get(kAlignedGrid).Handle());
        const int needed = win32_testing::WrappedTextHeight(status, line.width - 2 * win32::StatusBar::kTextMarginX) +
                           2 * win32::StatusBar::kTextMarginY;
        const int most = 19 + (client.bottom - 41 - 19) / 2;
        EXPECT_EQ(needed > 19, tried.wraps) << needed;
        EXPECT_EQ(needed <= most, tried.showsWhole) << needed << " of at most " << most;
        EXPECT_EQ(line, (win32::Bounds{0, client.bottom - line.height, client.right, line.height}));
        EXPECT_EQ(line.height, std::max(19, std::min(needed, most)));
        EXPECT_EQ(grid, (win32::Bounds{0, 41, client.right, client.bottom - line.height - 41}));
        EXPECT_EQ(win32_testing::ToolTipText(status), tried.showsWhole ? L"" : rtl::Utf8ToWide(text));
    }
}

TEST_F(FormTest, TheUserCannotMakeTheFormSmallerThanItsMinimumSizeAtItsDpi)
{
    const win32::Form aligned{kAlignedForm};
    for (const UINT dpi : {96u, 144u}) {
        if (dpi != win32::kDesignDpi) {
            EXPECT_EQ(win32_testing::ChangeDpi(aligned.Handle(), dpi), 0);
        }
        SetWindowPos(aligned.Handle(), nullptr, 0, 0, 1, 1, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        RECT window;
        GetWindowRect(aligned.Handle(), &window);
        EXPECT_EQ(window.right - window.left, win32::Scale(200, dpi)) << dpi;
        EXPECT_EQ(window.bottom - window.top, win32::Scale(120, dpi)) << dpi;
    }
}

// A description whose last control names a parent that does not exist.
constexpr std::array kBrokenControls{
    win32::ControlDescription{.kind = win32::ControlKind::Edit, .name = "Edit1", .parent = "Form1",
                              .bounds = {10, 10, 100, 21}},
    win32::ControlDescription{.kind = win32::ControlKind::StringGrid, .name = "Grid1", .parent = "Form1",
                              .bounds = {10, 40, 200, 100}, .columnCount = 3, .columnWidth = 50},
    win32::ControlDescription{.kind = win32::ControlKind::Button, .name = "Button1", .parent = "Fehlt",
                              .bounds = {10, 150, 75, 25}},
};
constexpr win32::FormDescription kBrokenForm{.name = "Form1", .bounds = {0, 0, 300, 200}, .caption = "Kaputt",
                                             .controls = kBrokenControls};
static_assert(!win32::IsWellFormed(kBrokenForm));
// The same name and class, and the same place in the table, as kButton1.
constexpr win32::ControlRef<win32::Button> kBrokenButton1{kBrokenForm, "Button1"};

TEST_F(FormTest, AReferenceToAnotherDescriptionsControlIsRefused)
{
    EXPECT_THROW(form.Get(kBrokenButton1), std::logic_error);
}

TEST_F(FormTest, KeepsItsOwnCopyOfTheDescription)
{
    win32::FormDescription description = kForm;
    const win32::Form copy{description};
    description = kBrokenForm;  // what the form was made from changes

    EXPECT_EQ(copy.Get(kEdit1).Text(), "Größe");
    EXPECT_EQ(win32_testing::ChangeDpi(copy.Handle(), 144), 0);
    EXPECT_EQ(win32_testing::BoundsInParent(copy.Get(kEdit1).Handle()), (win32::Bounds{15, 15, 150, 32}));
}

BOOL CALLBACK CountWindow(HWND, LPARAM count)
{
    ++*reinterpret_cast<int*>(count);
    return TRUE;
}

// The top-level windows of this thread.
int ThreadWindows()
{
    int count = 0;
    EnumThreadWindows(GetCurrentThreadId(), CountWindow, reinterpret_cast<LPARAM>(&count));
    return count;
}

TEST_F(FormTest, AFormThatFailsAfterItsControlsExistTakesItsWindowsWithIt)
{
    const int before = ThreadWindows();
    EXPECT_THROW(win32::Form{kBrokenForm}, std::logic_error);
    EXPECT_FALSE(win32_testing::PumpMessages());
    EXPECT_EQ(ThreadWindows(), before);
}

}  // namespace
