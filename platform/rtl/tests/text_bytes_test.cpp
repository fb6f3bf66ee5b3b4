#include "rtl/text_bytes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>

namespace {

TEST(TextBytes, HoldsACopyOfTheBytesItIsGiven)
{
    const std::string bytes("a\0b\xfc", 4);
    const rtl::TextBytes text = bytes;
    EXPECT_EQ(text, bytes);
    EXPECT_NE(text.data(), bytes.data());
    EXPECT_TRUE(rtl::TextBytes().empty());
}

// A read fills room it asked for; the text read so far stays when the room
// is made anew, and taking a mark off the front moves nothing.
TEST(TextBytes, GrowsIntoItsRoomAndDropsItsFront)
{
    rtl::TextBytes text;
    std::string expected;
    for (std::size_t block = 0; block < 100; ++block) {
        const std::string bytes(37 + block, static_cast<char>('a' + block % 26));
        char* room = text.Room(bytes.size() + 10);
        std::memcpy(room, bytes.data(), bytes.size());
        text.Grow(bytes.size());
        expected += bytes;
        ASSERT_EQ(text, expected);
    }
    const char* second = text.data() + 1;
    text.DropPrefix(1);
    EXPECT_EQ(text.data(), second);
    text.Truncate(5);
    EXPECT_EQ(text, expected.substr(1, 5));
    text.Append("xyz");
    EXPECT_EQ(text, expected.substr(1, 5) + "xyz");
}

TEST(TextBytes, LeavesAnEmptyTextBehindWhenMoved)
{
    rtl::TextBytes text = std::string("list");
    rtl::TextBytes moved = std::move(text);
    EXPECT_EQ(moved, "list");
    EXPECT_TRUE(text.empty());  // what a move leaves is what is tested
    text.Append("new");
    EXPECT_EQ(text, "new");
}

}  // namespace
