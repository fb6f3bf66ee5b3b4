/*
 * Drives the whole window against a hosts file in a temporary folder, from the switches to the
 * exit code. Each test sets windir through the fixture, builds a form with its own command line,
 * and then clicks, types or pumps messages. Messages the program would show are collected in
 * ui.messages instead. Work started by /go is posted, so it happens only once PumpMessages runs,
 * while a click acts at once.
 */
#include "quindle/app/tform1.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "quindle/app/form1_controls.h"
#include "quindle/core/hosts_file.h"
#include "quindle_testing/expected_hosts.h"
#include "rtl/wide_text.h"
#include "test_support/environment.h"
#include "test_support/files.h"
#include "test_support/write_protection.h"
#include "win32/application.h"
#include "win32_testing/gui_test.h"

namespace {

namespace form1 = quindle::form1;
using quindle_testing::kExpectedHosts;
using win32_testing::Click;
using win32_testing::PumpMessages;

// Differs from everything Quindle writes, so an untouched file and a rewritten one cannot be
// confused.
constexpr std::string_view kOldHosts = "127.0.0.1 localhost\r\n10.0.0.1 alt\r\n";
constexpr const char* kConfirmation = "Alle \xC3\x84nderungen sind eingetragen. Die Hosts wird nun angezeigt.";

// AnsiLines gives bytes in the ANSI code page, while the literals here are UTF-8, so the expected
// lines are converted before they are compared.
std::vector<std::string> Ansi(std::initializer_list<const char*> utf8Lines)
{
    std::vector<std::string> lines;
    for (const char* line : utf8Lines) lines.push_back(rtl::WideToAnsi(rtl::Utf8ToWide(line)));
    return lines;
}

const std::vector<std::string> kNotice = Ansi({
    "Dieses Programm f\xC3\xBCgt zwei Zeilen an die ",
    "Systemdatei ",
    "\"Hosts\", um die Namensaufl\xC3\xB6sung an wichtige ",
    "Server ",
    "zu vereinfachen.",
    "",
    "Dieser Vorgang kann nur als Administrator ",
    "durchgef\xC3\xBChrt werden!",
    "",
    "Klicken Sie auf \"OK\", um die \xC3\x84nderungen ",
    "durchzuf\xC3\xBChren.",
});

// Types `text` into the text box as the user does, key by key, at the caret.
void Type(const win32::Control& box, std::wstring_view text)
{
    SetFocus(box.Handle());
    // SendMessage returns only after the box has handled the key, so the text can be checked
    // without pumping messages.
    for (const wchar_t character : text) SendMessageW(box.Handle(), WM_CHAR, character, 0);
}

bool Shows(const win32::Control& box, std::string_view text)
{
    // Looks for a part only, since typed text stands beside the notice or the file's lines.
    return win32::WindowText(box.Handle()).find(text) != std::string::npos;
}

// The lines of the hosts file Quindle writes, as the text box shows them.
std::vector<std::string> HostsLines()
{
    std::vector<std::string> lines;
    std::string_view rest = kExpectedHosts;
    // Cuts at each line end and drops it: "a\r\nb\r\n" gives "a" and "b". A last piece without a
    // line end would be left out, and an empty first line is kept.
    for (std::size_t end = rest.find("\r\n"); end != std::string_view::npos; end = rest.find("\r\n")) {
        lines.emplace_back(rest.substr(0, end));
        rest.remove_prefix(end + 2);
    }
    return lines;
}

// windir points into a temporary folder; the hosts file is created there
// only when a test asks for it.
class HostsWindowTest : public win32_testing::GuiTest {
protected:
    // The members are built before this body runs, so dir exists here. Only the folders are made,
    // because a missing hosts file is a case of its own.
    HostsWindowTest() { std::filesystem::create_directories(test_support::FsPath(dir.Path("system32/drivers/etc"))); }

    // Asks the program for its path, so the tests look where the window writes. It holds only
    // while windir is set.
    std::string HostsPath() const { return quindle::HostsFilePath(); }
    void CreateHostsFile() const { test_support::WriteBytes(HostsPath(), kOldHosts); }
    bool HostsExists() const { return std::filesystem::exists(test_support::FsPath(HostsPath())); }

    static rtl::CommandLine Arguments(std::vector<std::string> switches)
    {
        // The first argument of a command line is the program's name, so the switches have to
        // start after it.
        switches.insert(switches.begin(), "quindle.exe");
        return rtl::CommandLine(std::move(switches));
    }

    // The window as the user left it before any change.
    static void ExpectUnchanged(const quindle::TForm1& form)
    {
        EXPECT_TRUE(form.Get(form1::change).Visible());
        EXPECT_EQ(form.Get(form1::ende).Text(), "Abbrechen");
        EXPECT_EQ(form.Get(form1::Memo1).AnsiLines(), kNotice);
        // Checked along with the text, because a failed rewrite must not close the window, not
        // even with /go.
        EXPECT_FALSE(win32::Application::Instance().Terminated());
        EXPECT_TRUE(IsWindowVisible(form.Handle()));
    }

    // The order matters: windir takes its value from dir, and on the way out it is restored before
    // the folder goes.
    test_support::TempDir dir;
    test_support::ScopedEnvironment windir{"windir", dir.Root()};
};

TEST_F(HostsWindowTest, StartsWithTheNoticeOkAbortAndTheSaveButtonHidden)
{
    const quindle::TForm1 form(Arguments({}));

    EXPECT_EQ(win32::WindowText(form.Handle()), "\xC3\x84nderungen der Hosts");
    EXPECT_EQ(form.Get(form1::GroupBox1).Text(), "Hinweis");
    EXPECT_EQ(form.Get(form1::Memo1).AnsiLines(), kNotice);
    EXPECT_EQ(form.Get(form1::change).Text(), "OK");
    // The form is never shown here, so Visible tells the button's own setting and not whether it
    // is on screen.
    EXPECT_TRUE(form.Get(form1::change).Visible());
    // The layout gives neither this button nor OK a caption; both texts come with the kind of
    // button.
    EXPECT_EQ(form.Get(form1::ende).Text(), "Abbrechen");
    EXPECT_EQ(form.Get(form1::BitBtn1).Text(), "Speichern");
    EXPECT_FALSE(form.Get(form1::BitBtn1).Visible());
}

TEST_F(HostsWindowTest, AMoveToAMonitorOf144DpiRescalesFontsAndBounds)
{
    const quindle::TForm1 form(Arguments({}));
    // 144 DPI is one and a half times 96. The bounds 285, 15, 81 and 25 become 427.5, 22.5, 121.5
    // and 37.5, and each half is rounded up.
    win32_testing::ExpectFontsRescaled(form.Handle(), 144);

    // Described at 285, 15, 81 x 25.
    EXPECT_EQ(win32_testing::BoundsInParent(form.Get(form1::change).Handle()), (win32::Bounds{428, 23, 122, 38}));
}

struct SwitchCase {
    std::vector<std::string> switches;
    bool readOnly;
};

class HostsWindowSwitchTest : public HostsWindowTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(HostsWindowSwitchTest, TheTextBoxIsEditableOnlyWithCheck)
{
    const quindle::TForm1 form(Arguments(GetParam().switches));

    EXPECT_EQ(form.Get(form1::Memo1).ReadOnly(), GetParam().readOnly);
    EXPECT_FALSE(form.Get(form1::BitBtn1).Visible());
}

// The switch is matched by its beginning and by case: /checkx counts as /check, /CHECK does not.
// /go alone leaves the box read-only, and both switches work together.
INSTANTIATE_TEST_SUITE_P(Switches, HostsWindowSwitchTest,
                         ::testing::Values(SwitchCase{{}, true}, SwitchCase{{"/check"}, false},
                                           SwitchCase{{"/checkx"}, false}, SwitchCase{{"/CHECK"}, true},
                                           SwitchCase{{"/go"}, true}, SwitchCase{{"/go", "/check"}, false}));

TEST_F(HostsWindowTest, OkRewritesTheFileConfirmsAndShowsIt)
{
    CreateHostsFile();
    quindle::TForm1 form(Arguments({}));
    form.Show();
    PumpMessages();
    EXPECT_TRUE(ui.messages.empty());  // nothing happens before OK

    // The click runs the rewrite, the message and the reload before it returns, so no pumping is
    // needed before the checks.
    Click(form.Get(form1::change));

    EXPECT_EQ(test_support::ReadBytes(HostsPath()), kExpectedHosts);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].kind, win32::MessageKind::Plain);
    EXPECT_EQ(ui.messages[0].text, kConfirmation);
    EXPECT_EQ(ui.messages[0].title, "quindle_window_tests");
    EXPECT_FALSE(form.Get(form1::change).Visible());
    EXPECT_EQ(form.Get(form1::ende).Text(), "Schliessen");
    EXPECT_EQ(form.Get(form1::Memo1).AnsiLines(), HostsLines());
    // Without /go the window stays open after success, so that the user can read the new file.
    EXPECT_FALSE(win32::Application::Instance().Terminated());
    EXPECT_EQ(form.ExitCode(), 0);
}

TEST_F(HostsWindowTest, GoRewritesOnceShownAndEndsWithoutWaiting)
{
    CreateHostsFile();
    quindle::TForm1 form(Arguments({"/go"}));
    form.Show();
    EXPECT_EQ(test_support::ReadBytes(HostsPath()), kOldHosts);  // not before the window is up

    // The posted rewrite runs in here. It closes the window first and then finishes its other
    // steps.
    EXPECT_TRUE(PumpMessages());  // the application asked to end

    EXPECT_EQ(test_support::ReadBytes(HostsPath()), kExpectedHosts);
    EXPECT_TRUE(win32::Application::Instance().Terminated());
    EXPECT_TRUE(ui.messages.empty());  // the confirmation did not wait for anybody
    EXPECT_FALSE(IsWindowVisible(form.Handle()));
    // The text and the button still change after the close, since the handler runs to its end and
    // the form object is alive.
    EXPECT_EQ(form.Get(form1::ende).Text(), "Schliessen");
    EXPECT_EQ(form.Get(form1::Memo1).AnsiLines(), HostsLines());
    EXPECT_EQ(form.ExitCode(), 0);
}

class HostsWindowModeTest : public HostsWindowTest, public ::testing::WithParamInterface<bool> {
protected:
    // Presses OK, or in go mode shows the window and lets it act.
    void Run(quindle::TForm1& form)
    {
        form.Show();
        // The parameter is true for /go, where a click as well would start a second rewrite.
        if (!GetParam()) Click(form.Get(form1::change));
        PumpMessages();
    }
    std::vector<std::string> Switches() const { return GetParam() ? std::vector<std::string>{"/go"} : std::vector<std::string>{}; }
};

TEST_P(HostsWindowModeTest, AnUnwritableHostsFileIsReportedAndTheWindowStays)
{
    CreateHostsFile();
    // Set up after the file is written, which it would otherwise prevent. As a local it is lifted
    // before the fixture removes the folder.
    const test_support::WriteProtection protection(HostsPath());
    quindle::TForm1 form(Arguments(Switches()));
    Run(form);

    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].kind, win32::MessageKind::Error);
    // The full stop is added on the way to the screen; the error thrown by the rewrite has none.
    EXPECT_EQ(ui.messages[0].text, "Dateizugriff verweigert.");
    EXPECT_EQ(test_support::ReadBytes(HostsPath()), kOldHosts);
    ExpectUnchanged(form);
    // The rewrite marks itself as failed before it starts, so the code is 1 although it threw.
    EXPECT_EQ(form.ExitCode(), 1);
}

TEST_P(HostsWindowModeTest, AMissingHostsFileChangesNothing)
{
    quindle::TForm1 form(Arguments(Switches()));
    Run(form);

    // A missing file is a plain false and no error, so only the exit code tells of it.
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_FALSE(HostsExists());
    ExpectUnchanged(form);
    EXPECT_EQ(form.ExitCode(), 1);
}

// Both ways of starting the rewrite must fail alike, so each failure test runs once with OK and
// once with /go.
INSTANTIATE_TEST_SUITE_P(InteractiveAndGo, HostsWindowModeTest, ::testing::Bool());

TEST_F(HostsWindowTest, AbortClosesWithoutTouchingTheHostsFileEvenAfterEditsWithCheck)
{
    CreateHostsFile();
    quindle::TForm1 form(Arguments({"/check"}));
    form.Show();
    Type(form.Get(form1::Memo1), L"10.9.9.9 bearbeitet\r\n");
    // Makes sure the typing arrived; otherwise an unchanged file would prove nothing.
    ASSERT_TRUE(Shows(form.Get(form1::Memo1), "10.9.9.9 bearbeitet"));

    Click(form.Get(form1::ende));

    EXPECT_TRUE(win32::Application::Instance().Terminated());
    EXPECT_TRUE(PumpMessages());
    EXPECT_EQ(test_support::ReadBytes(HostsPath()), kOldHosts);
    EXPECT_TRUE(ui.messages.empty());
    // No rewrite was tried, and ending without one counts as success.
    EXPECT_EQ(form.ExitCode(), 0);
}

// With /check the text box takes the user's edits, but nothing edited ever
// reaches the hosts file: OK writes the fixed content, and the window closes
// without saving (the save button stays hidden).
TEST_F(HostsWindowTest, CheckEditsNeverReachTheHostsFileWithOkThenClose)
{
    CreateHostsFile();
    quindle::TForm1 form(Arguments({"/check"}));
    form.Show();
    Type(form.Get(form1::Memo1), L"10.9.9.9 vorher-bearbeitet\r\n");
    ASSERT_TRUE(Shows(form.Get(form1::Memo1), "10.9.9.9 vorher-bearbeitet"));

    // Loading the new file replaces all the text in the box, so the first edit disappears from
    // there too.
    Click(form.Get(form1::change));
    EXPECT_EQ(test_support::ReadBytes(HostsPath()), kExpectedHosts);
    EXPECT_EQ(form.Get(form1::Memo1).AnsiLines(), HostsLines());

    // The box stays editable after the rewrite, so a second edit checks that closing does not
    // save.
    Type(form.Get(form1::Memo1), L"10.8.8.8 danach-bearbeitet\r\n");
    ASSERT_TRUE(Shows(form.Get(form1::Memo1), "10.8.8.8 danach-bearbeitet"));
    ASSERT_EQ(form.Get(form1::ende).Text(), "Schliessen");
    Click(form.Get(form1::ende));

    EXPECT_TRUE(win32::Application::Instance().Terminated());
    EXPECT_TRUE(PumpMessages());
    EXPECT_EQ(test_support::ReadBytes(HostsPath()), kExpectedHosts);
    EXPECT_FALSE(form.Get(form1::BitBtn1).Visible());
}

}  // namespace
