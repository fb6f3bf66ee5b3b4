#include "rtl/byte_words.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

namespace words = rtl::words;

// The places of the marked bytes, first to last, as TakeFirstMarked gives
// them.
std::vector<std::size_t> Marked(words::Word marks)
{
    std::vector<std::size_t> places;
    while (marks != 0) places.push_back(words::TakeFirstMarked(marks));
    return places;
}

TEST(ByteWords, MarkExactlyTheBytesThatAreOne)
{
    // ':' is ';' + 1 and stands after it: a borrow must not mark it.
    EXPECT_EQ(Marked(words::BytesEqual(words::Load("a;:;\xbb;;x"), ';')), (std::vector<std::size_t>{1, 3, 5, 6}));
    EXPECT_EQ(Marked(words::BytesEqual(words::Load("abcdefgh"), ';')), std::vector<std::size_t>{});
    EXPECT_EQ(Marked(words::BytesEqual(words::Load("\xff\x80\x7f\x7f\x00\x7f\x01\x7f"), '\x7f')),
              (std::vector<std::size_t>{2, 3, 5, 7}));
    // The cheaper marks hold the first exactly, and every byte that is one.
    const words::Word bytes = words::Load("x ! !   ");
    const words::Word maybe = words::MaybeBytesEqual(bytes, ' ');
    const words::Word exact = words::BytesEqual(bytes, ' ');
    EXPECT_EQ(words::FirstMarked(maybe), 1U);
    EXPECT_EQ(maybe & exact, exact);
}

TEST(ByteWords, TakeTheFirstOrLastBytesOfAWord)
{
    const words::Word bytes = words::Load("abcdefgh");
    EXPECT_EQ(words::First(bytes, 3), words::Short("abc"));
    EXPECT_EQ(words::First(bytes, 0), 0U);
    EXPECT_EQ(words::Last(bytes, 2), words::Short("gh"));
    EXPECT_EQ(words::Last(bytes, 8), bytes);
}

TEST(ByteWords, MakeAsciiLettersSmallOrAlike)
{
    EXPECT_EQ(words::AsciiToSmall(words::Load("AZaz@[`{")), words::Load("azaz@[`{"));
    EXPECT_EQ(words::FoldAsciiCase(words::Load("ABCDEFGH")), words::FoldAsciiCase(words::Load("abcdefgh")));
    EXPECT_NE(words::FoldAsciiCase(words::Load("abcdefg1")), words::FoldAsciiCase(words::Load("abcdefg2")));
}

}  // namespace
