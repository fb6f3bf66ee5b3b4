/*
 * Checks that a memo's lines survive the way into the control, back out and through files, and
 * that read-only can be switched. Each test gets a fresh form with one two-line memo and a
 * temporary directory, where files are compared as raw bytes to pin the line ends.
 */
#include "win32/memo.h"

#include <gtest/gtest.h>

#include <array>

#include "rtl/error.h"
#include "test_support/files.h"
#include "win32/form.h"
#include "win32_testing/gui_test.h"

namespace {

constexpr std::array kControls{
    win32::ControlDescription{.kind = win32::ControlKind::Memo, .name = "Memo1", .parent = "Form1",
                              .bounds = {0, 0, 200, 100}, .caption = "eins\r\nzwei"},
};
constexpr win32::FormDescription kForm{.name = "Form1", .bounds = {0, 0, 300, 200}, .caption = "Test",
                                       .controls = kControls};
constexpr win32::ControlRef<win32::Memo> kMemo{kForm, "Memo1"};

class MemoTest : public win32_testing::GuiTest {
protected:
    win32::Form form{kForm};
    // Refers into the form, so it has to be declared after it.
    win32::Memo& memo = form.Get(kMemo);
    test_support::TempDir dir;
};

TEST_F(MemoTest, StartsWithTheLinesOfItsDescription)
{
    EXPECT_EQ(memo.AnsiLines(), (std::vector<std::string>{"eins", "zwei"}));
}

class MemoLinesTest : public MemoTest, public ::testing::WithParamInterface<std::vector<std::string>> {};

TEST_P(MemoLinesTest, KeepsLinesIncludingEmptyAndEightBitOnes)
{
    memo.SetAnsiLines(GetParam());
    EXPECT_EQ(memo.AnsiLines(), GetParam());
}

// One empty line and no line at all must stay distinct. The literal is split after \xDF because
// the hex escape would otherwise take the e as another digit.
INSTANTIATE_TEST_SUITE_P(Lines, MemoLinesTest,
                         ::testing::Values(std::vector<std::string>{"", "Stra\xDF" "e ", "", "ende"},
                                           std::vector<std::string>{"a", ""}, std::vector<std::string>{""},
                                           std::vector<std::string>{"", ""}, std::vector<std::string>{}));

TEST_F(MemoTest, SavesALastEmptyLine)
{
    memo.SetAnsiLines({"a", ""});
    memo.SaveToFile(dir.Path("out.txt"));
    EXPECT_EQ(test_support::ReadBytes(dir.Path("out.txt")), "a\r\n\r\n");
}

TEST_F(MemoTest, LoadsAndSavesFileLinesWithCrLf)
{
    // The second line ends in a bare LF and the last in nothing; saving ends both with CR LF, so 7
    // bytes become 10.
    test_support::WriteBytes(dir.Path("in.txt"), "a\r\nb \nc");
    memo.LoadFromFile(dir.Path("in.txt"));
    EXPECT_EQ(memo.AnsiLines(), (std::vector<std::string>{"a", "b ", "c"}));

    memo.SaveToFile(dir.Path("out.txt"));
    EXPECT_EQ(test_support::ReadBytes(dir.Path("out.txt")), "a\r\nb \r\nc\r\n");
}

TEST_F(MemoTest, LoadingAMissingFileRaisesAndKeepsTheLines)
{
    // A load that cleared the memo before finding the file missing would fail the second check.
    EXPECT_THROW(memo.LoadFromFile(dir.Path("fehlt.txt")), rtl::IoError);
    EXPECT_EQ(memo.AnsiLines(), (std::vector<std::string>{"eins", "zwei"}));
}

TEST_F(MemoTest, ReadOnlySwitchesBothWays)
{
    memo.SetReadOnly(true);
    EXPECT_TRUE(memo.ReadOnly());
    memo.SetReadOnly(false);
    EXPECT_FALSE(memo.ReadOnly());
}

}  // namespace
