#include "rtl/unicode.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

using rtl::unicode::CheckUtf8;
using rtl::unicode::DecodeUtf8;

// One pass tells where the valid UTF-8 ends and whether it held more than ASCII.
TEST(CheckUtf8, TellsWhereTheValidTextEndsAndWhetherItWentBeyondAscii)
{
    struct Case {
        std::string_view text;
        std::size_t validUpTo;
        bool beyondAscii;
    };
    const Case cases[] = {
        {"", 0, false},
        {"Name;Vorname", 12, false},
        {"M\xc3\xbcller", 7, true},
        {"\xe7\x8e\x8b \xf0\x9f\x9a\x80", 8, true},
        {"M\xfcller", 1, false},                 // ANSI: the first byte beyond ASCII breaks it
        {"\xc3\xbc\xc3", 2, true},               // cut short after a valid letter
        {"a\xc0\x80", 1, false},                 // an overlong form of NUL
        {"a\xed\xa0\x80", 1, false},             // a surrogate
        {"a\xf4\x90\x80\x80", 1, false},         // beyond U+10FFFF
        {"ab\xc3(", 2, false},                   // a lead byte without its continuation
    };
    for (const Case& test : cases) {
        const rtl::unicode::Utf8Check check = CheckUtf8(test.text);
        EXPECT_EQ(check.validUpTo, test.validUpTo) << testing::PrintToString(test.text);
        EXPECT_EQ(check.beyondAscii, test.beyondAscii) << testing::PrintToString(test.text);
        EXPECT_EQ(check.Valid(test.text), test.validUpTo == test.text.size());
    }
}

// Read eight bytes at a time, the last eight again when fewer are left: a
// byte beyond ASCII is found wherever it stands, in a block or in the rest.
TEST(AsciiPrefix, StopsAtTheFirstByteBeyondAscii)
{
    const std::string ascii = "abcdefghijklmnopqrstuvw";
    for (std::size_t size = 0; size <= ascii.size(); ++size) {
        EXPECT_EQ(rtl::unicode::AsciiPrefix(std::string_view(ascii).substr(0, size)), size);
        for (std::size_t at = 0; at < size; ++at) {
            std::string text = ascii.substr(0, size);
            text[at] = '\xfc';
            EXPECT_EQ(rtl::unicode::AsciiPrefix(text), at) << "size " << size << ", beyond ASCII at " << at;
        }
    }
}

TEST(DecodeUtf8, GivesEachFormItsCharacterAndLength)
{
    struct Case {
        std::string_view text;
        char32_t codePoint;
        std::size_t length;
    };
    const Case cases[] = {
        {"A", U'A', 1},          {"\xc2\x80", 0x80, 2},   {"\xc3\xbcx", U'ü', 2},     {"\xdf\xbf", 0x7FF, 2},
        {"\xe0\xa0\x80", 0x800, 3}, {"\xe7\x8e\x8b", U'王', 3}, {"\xf0\x9f\x9a\x80", U'🚀', 4},
        {"\xc3", 0, 0},          {"\xc1\xbf", 0, 0},      {"\xc3\xc3", 0, 0},         {"\x80", 0, 0},
    };
    for (const Case& test : cases) {
        const rtl::unicode::Utf8Char decoded = DecodeUtf8(test.text);
        EXPECT_EQ(decoded.codePoint, test.codePoint) << testing::PrintToString(test.text);
        EXPECT_EQ(decoded.length, test.length) << testing::PrintToString(test.text);
    }
}

}  // namespace
