#include "rtl/wide_text.h"

#include <gtest/gtest.h>

namespace {

// Text from a window becomes ANSI as the scripts are written: what the code
// page lacks is "?", never a look-alike that would put another name in place.
TEST(WideToAnsi, KeepsWhatTheCodePageHoldsAndMarksWhatItLacks)
{
    EXPECT_EQ(rtl::WideToAnsi(L"M\u00fcller \u20ac"), "M\xfcller \x80");
    EXPECT_EQ(rtl::WideToAnsi(L"\u0141\u00f3d\u017a"), "?\xf3" "d?");
    EXPECT_EQ(rtl::WideToAnsi(L"\U0001F680!"), "?!");
    EXPECT_EQ(rtl::WideToAnsi(L""), "");
}

}  // namespace
