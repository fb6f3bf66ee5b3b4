// The line under the table shows the whole reason of the current cell: on a
// screen 1,024 pixels wide it wraps onto further lines, which the grid makes
// room for; at the smallest size the window allows, where even that is not
// enough, the line's tooltip holds the whole text.
#include <gtest/gtest.h>

#include <string>

#include "fmain_fixture.h"
#include "rtl/wide_text.h"
#include "win32/dpi.h"
#include "win32/status_bar.h"

namespace {

using velmora_testing::FmainTest;
using velmora_testing::kProblems;

// The list with lines 2 to 7 of kProblems and Emil Ernst of line 7 forty
// times more, on lines 8 to 47.
std::string ListWithLongReasons()
{
    std::string list = kProblems;
    for (int line = 8; line <= 47; ++line) list += "Emil;Ernst;;;;;;;CN=Emil,OU=B\r\n";
    return list;
}

const std::string kCounts = "46 Benutzer. Das Verzeichnis lehnt 3 Zeilen ab: 1 ohne DN, 1 ohne Namen, 1 mit zu "
                            "langem Wert. 43 Zeilen nennen denselben Benutzer wie eine andere.";

// "Zeile 7: derselbe Benutzer wie Zeile 8, 9, …, 46 und 47"
std::string LongReason()
{
    std::string reason = "Zeile 7: derselbe Benutzer wie Zeile 8";
    for (int line = 9; line < 47; ++line) reason += ", " + std::to_string(line);
    return reason + " und 47";
}

struct ReasonLineCase {
    const char* name;
    // The window's outer size asked for; 1 x 1 gives the smallest it allows.
    int width;
    int height;
    int line;  // of the list: the DN in that line becomes the current cell
    std::string reason;
    bool wraps;  // the line shows the whole text, else its tooltip holds it
};

void PrintTo(const ReasonLineCase& tried, std::ostream* out)
{
    *out << tried.name;
}

class ReasonLineTest : public FmainTest, public ::testing::WithParamInterface<ReasonLineCase> {};

TEST_P(ReasonLineTest, TheWholeReasonIsInTheLineOrItsTooltipAndTheLineInTheClientArea)
{
    const ReasonLineCase& tried = GetParam();
    Import("lang.csv", ListWithLongReasons());
    ASSERT_TRUE(LineSays(kCounts)) << StatusBar1.Text();
    ShowWindow(fmain.Handle(), SW_RESTORE);
    SetWindowPos(fmain.Handle(), nullptr, 0, 0, tried.width, tried.height, SWP_NOZORDER | SWP_NOACTIVATE);
    const UINT dpi = GetDpiForWindow(fmain.Handle());
    const auto scaled = [&](int length) { return win32::Scale(length, dpi); };

    // As the keys go: from the first cell down to the line, then to its DN.
    for (int line = 2; line < tried.line; ++line) grid.Press(VK_DOWN);
    grid.Press(VK_END);

    const std::string whole = kCounts + " \xe2\x80\x93 " + tried.reason;
    EXPECT_EQ(StatusBar1.Text(), whole);
    RECT window;
    GetWindowRect(fmain.Handle(), &window);
    RECT client;
    GetClientRect(fmain.Handle(), &client);
    const win32::Bounds line = win32_testing::BoundsInParent(StatusBar1.Handle());
    const win32::Bounds table = win32_testing::BoundsInParent(grid.window);
    EXPECT_EQ(line, (win32::Bounds{0, client.bottom - line.height, client.right, line.height}));
    EXPECT_EQ(table.top + table.height, line.top);
    EXPECT_GE(line.height, scaled(19));
    const int needed = win32_testing::WrappedTextHeight(StatusBar1.Handle(),
                                                        line.width - 2 * scaled(win32::StatusBar::kTextMarginX)) +
                       2 * scaled(win32::StatusBar::kTextMarginY);
    if (tried.wraps) {
        EXPECT_GT(needed, scaled(19)) << "one line holds the text: the case shows no wrapping";
        EXPECT_GE(line.height, needed);
        EXPECT_EQ(win32_testing::ToolTipText(StatusBar1.Handle()), L"");
    } else {
        EXPECT_EQ(window.right - window.left, scaled(200));
        EXPECT_EQ(window.bottom - window.top, scaled(120));
        EXPECT_LT(line.height, needed) << "the line holds the text: the case shows no tooltip";
        EXPECT_EQ(win32_testing::ToolTipText(StatusBar1.Handle()), rtl::Utf8ToWide(whole));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Reasons, ReasonLineTest,
    ::testing::Values(
        ReasonLineCase{"ShortAt1024x768", 1024, 768, 6, "Zeile 6: derselbe Benutzer wie Zeile 2", true},
        ReasonLineCase{"LongAt1024x768", 1024, 768, 7, LongReason(), true},
        ReasonLineCase{"ShortAtTheSmallestSize", 1, 1, 6, "Zeile 6: derselbe Benutzer wie Zeile 2", false},
        ReasonLineCase{"LongAtTheSmallestSize", 1, 1, 7, LongReason(), false}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
