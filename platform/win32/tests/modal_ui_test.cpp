/*
 * Checks what the application's modal dialogs would tell or ask the user, without opening one. The
 * fixtures are all GuiTest, which puts a recorder in place of the modal UI, so HandleException,
 * ShowMessage and Execute return without waiting and leave their request in ui.messages or
 * ui.openRequests for the test to read. The filter conversion needs no window and is tested
 * without a fixture.
 */
#include "win32/modal_ui.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "rtl/error.h"
#include "test_support/files.h"
#include "win32/application.h"
#include "win32/open_dialog.h"
#include "win32_testing/gui_test.h"

namespace {

using win32_testing::GuiTest;

TEST(WindowsFileFilter, EndsEveryPartWithNulAndTheListWithAnother)
{
    // The length is given because a wstring built from the pointer alone would end at the first
    // NUL. The parts with their NULs take 12 + 6 + 13 + 4 = 35 characters, and the closing NUL
    // makes 36.
    EXPECT_EQ(win32::WindowsFileFilter("CSV-Dateien|*.csv|Alle Dateien|*.*"),
              std::wstring(L"CSV-Dateien\0*.csv\0Alle Dateien\0*.*\0\0", 36));
}

using DefaultErrorHandler = GuiTest;

TEST_F(DefaultErrorHandler, ShowsTheMessageWithFullStopInAnErrorBoxTitledWithTheProgramName)
{
    win32::Application::Instance().HandleException(std::make_exception_ptr(rtl::IoError(5)));

    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].kind, win32::MessageKind::Error);
    EXPECT_EQ(ui.messages[0].text, "Dateizugriff verweigert.");
    EXPECT_EQ(ui.messages[0].title, "win32_tests");  // the first letter stays as it is
}

TEST_F(DefaultErrorHandler, KeepsAMessageThatEndsAtOrBelowTheFullStop)
{
    win32::Application::Instance().HandleException(std::make_exception_ptr(rtl::Error("Fertig!")));

    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "Fertig!");
}

using SimpleMessageBox = GuiTest;

TEST_F(SimpleMessageBox, HasNoIconAndTheApplicationTitle)
{
    win32::Application::Instance().ShowMessage("Hallo");

    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].kind, win32::MessageKind::Plain);
    EXPECT_EQ(ui.messages[0].text, "Hallo");
    EXPECT_EQ(ui.messages[0].title, "win32_tests");
}

using OpenDialog = GuiTest;

TEST_F(OpenDialog, AsksForItsOwnerWithItsFilterAndFirstChoice)
{
    const win32::OpenDialog dialog("A|*.a|B|*.*", 2);
    // A valid handle that needs no window of the test's own; the recorder only stores it.
    const HWND owner = GetDesktopWindow();

    dialog.Execute(owner);
    ASSERT_EQ(ui.openRequests.size(), 1u);
    EXPECT_EQ(ui.openRequests[0].owner, owner);
    EXPECT_EQ(ui.openRequests[0].filter, "A|*.a|B|*.*");
    EXPECT_EQ(ui.openRequests[0].filterIndex, 2);
    EXPECT_EQ(ui.openRequests[0].initialDir, "");
}

TEST_F(OpenDialog, StartsInItsFolderOnlyWhereThatExists)
{
    const test_support::TempDir dir;
    const std::string existing = dir.Root() + "\\";
    const std::pair<std::string, std::string> cases[] = {
        {existing, existing},
        {dir.Root(), dir.Root()},
        {dir.Path("fehlt"), ""},
        {"", ""},
    };
    for (const auto& [folder, shown] : cases) {
        win32::OpenDialog dialog("A|*.a");
        dialog.SetInitialDir(folder);
        dialog.Execute(nullptr);
        // Requests of earlier cases stay in the list, so back() is the one this case made.
        EXPECT_EQ(ui.openRequests.back().initialDir, shown) << folder;
    }
}

}  // namespace
