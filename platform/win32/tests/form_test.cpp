#include "win32/form.h"

#include <gtest/gtest.h>

#include <array>

#include "rtl/error.h"
#include "win32/application.h"
#include "win32/button.h"
#include "win32/edit.h"
#include "win32/panel.h"
#include "win32_testing/gui_test.h"

namespace {

constexpr std::array kControls{
    win32::ControlDescription{.kind = win32::ControlKind::Panel, .name = "Panel1", .parent = "Form1",
                              .bounds = {0, 0, 0, 41}, .tabOrder = 0, .align = win32::Align::Top},
    win32::ControlDescription{.kind = win32::ControlKind::Edit, .name = "Edit1", .parent = "Panel1",
                              .bounds = {10, 10, 100, 21}, .caption = "Größe", .tabOrder = 1},
    win32::ControlDescription{.kind = win32::ControlKind::Button, .name = "Button1", .parent = "Panel1",
                              .bounds = {120, 10, 75, 25}, .caption = "Los", .tabOrder = 0, .disabled = true,
                              .onClick = "Button1Click"},
};
constexpr win32::FormDescription kForm{.name = "Form1", .bounds = {0, 0, 400, 200}, .caption = "Prüfform",
                                       .controls = kControls};

// A form whose button throws what the test puts in `error`.
class ThrowingForm : public win32::Form {
public:
    ThrowingForm() : Form(kForm)
    {
        ConnectEvents({{"Button1Click", [this] {
                            ++clicks;
                            throw rtl::IoError(2);
                        }}});
    }
    int clicks = 0;
};

class FormTest : public win32_testing::GuiTest {
protected:
    ThrowingForm form;
    win32::Button& button = form.Find<win32::Button>("Button1");
};

TEST_F(FormTest, CreatesTheDescribedControlsWithTheirSettings)
{
    EXPECT_EQ(win32::Control(form.Handle(), "").Text(), "Prüfform");
    EXPECT_EQ(form.Find<win32::Edit>("Edit1").Text(), "Größe");
    EXPECT_FALSE(button.Enabled());
    EXPECT_EQ(GetParent(button.Handle()), form.Find<win32::Panel>("Panel1").Handle());
    EXPECT_THROW(form.Find<win32::Edit>("Button1"), std::logic_error);
}

TEST_F(FormTest, TheFirstFormIsTheMainForm)
{
    EXPECT_EQ(win32::Application::Instance().MainForm(), &form);
}

TEST_F(FormTest, AnErrorInAHandlerReachesTheDefaultHandlerAndTheFormGoesOn)
{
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

TEST_F(FormTest, TheTopPanelSpansTheClientWidth)
{
    RECT client;
    RECT panel;
    GetClientRect(form.Handle(), &client);
    GetWindowRect(form.Find<win32::Panel>("Panel1").Handle(), &panel);
    EXPECT_EQ(panel.right - panel.left, client.right);
    EXPECT_EQ(panel.bottom - panel.top, 41);
}

}  // namespace
