#include "rtl/text_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rtl/error.h"
#include "test_support/files.h"

namespace {

using test_support::ReadBytes;
using test_support::TempDir;
using test_support::WriteBytes;

struct ReadCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
};

void PrintTo(const ReadCase& readCase, std::ostream* out)
{
    *out << readCase.name;
}

class TextReaderCases : public testing::TestWithParam<ReadCase> {};

TEST_P(TextReaderCases, SplitsLinesByTheTextRules)
{
    TempDir dir;
    const std::string path = dir.Path("input.txt");
    WriteBytes(path, GetParam().bytes);
    EXPECT_EQ(rtl::ReadTextLines(path), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, TextReaderCases,
    testing::Values(
        ReadCase{"Empty", "", {}},
        ReadCase{"LineFeeds", "a\nb\n", {"a", "b"}},
        ReadCase{"CrLf", "a\r\nb\r\n", {"a", "b"}},
        ReadCase{"NoFinalLineBreak", "a\nb", {"a", "b"}},
        ReadCase{"LoneCarriageReturnIsDropped", "a\rb\nc\r", {"ab", "c"}},
        ReadCase{"BlankLinesStay", "\n\r\n\n", {"", "", ""}},
        ReadCase{"CtrlZAtLineStartEndsFile", "a\n\x1a" "b\nc\n", {"a"}},
        ReadCase{"CtrlZAloneIsEmptyFile", "\x1a", {}},
        ReadCase{"CtrlZInsideLineIsText", "a\x1a" "b\nc", {"a\x1a" "b", "c"}},
        ReadCase{"EightBitBytesKept", "M\xfcller;\xc4rger\r\n", {"M\xfcller;\xc4rger"}},
        ReadCase{"NulBytesKept", std::string("a\0b\n", 4), {std::string("a\0b", 3)}}),
    [](const auto& test) { return test.param.name; });

TEST(TextReader, ReadsLinesLongerThanItsBuffer)
{
    TempDir dir;
    const std::string path = dir.Path("long.txt");
    const std::string longLine(1'000'003, 'x');
    WriteBytes(path, longLine + "\r\n" + longLine + "\r\nend");
    EXPECT_EQ(rtl::ReadTextLines(path), (std::vector<std::string>{longLine, longLine, "end"}));
}

TEST(TextReader, ReadingAtTheEndIsError100)
{
    TempDir dir;
    const std::string path = dir.Path("one.txt");
    WriteBytes(path, "only\n");
    rtl::TextReader reader(path);
    std::string line;
    reader.ReadLine(line);
    ASSERT_TRUE(reader.Eof());
    try {
        reader.ReadLine(line);
        FAIL() << "no error";
    } catch (const rtl::IoError& error) {
        EXPECT_EQ(error.Code(), 100);
        EXPECT_STREQ(error.what(), "Versuch hinter dem Dateiende zu lesen");
    }
}

TEST(TextWriter, EndsEveryLineWithCrLf)
{
    TempDir dir;
    const std::string path = dir.Path("out.txt");
    rtl::TextWriter writer(path);
    writer.WriteLine("");
    writer.WriteLine("Gr\xfc\xdf" "e");
    writer.WriteLine("last");
    writer.Close();
    EXPECT_EQ(ReadBytes(path), "\r\nGr\xfc\xdf" "e\r\nlast\r\n");
}

TEST(TextWriter, WritesALineInPiecesWithoutLineEndsBetweenThem)
{
    TempDir dir;
    const std::string path = dir.Path("pieces.txt");
    const std::string large(300'001, 'p');  // more than the buffer holds
    rtl::TextWriter writer(path);
    writer.Write("Gr\xfc");
    writer.Write("");
    writer.Write("\xdf" "e ");
    writer.WriteLine("an alle");
    writer.Write(large);
    writer.Write("!");
    writer.WriteLine({});
    writer.Close();
    EXPECT_EQ(ReadBytes(path), "Gr\xfc\xdf" "e an alle\r\n" + large + "!\r\n");
}

TEST(TextWriter, EmptiesAnExistingFileAndCreatesAMissingOne)
{
    TempDir dir;
    const std::string existing = dir.Path("existing.txt");
    WriteBytes(existing, "old content that is longer\r\n");
    rtl::TextWriter(existing).Close();
    EXPECT_EQ(ReadBytes(existing), "");

    const std::string fresh = dir.Path("fresh.txt");
    rtl::TextWriter writer(fresh);
    writer.WriteLine("x");
    writer.Close();
    EXPECT_EQ(ReadBytes(fresh), "x\r\n");
}

TEST(TextWriter, WritesLargeOutputAndLinesLargerThanItsBuffer)
{
    TempDir dir;
    const std::string path = dir.Path("big.txt");
    const std::string huge(700'001, 'h');
    std::string expected;
    rtl::TextWriter writer(path);
    for (int i = 0; i < 50'000; ++i) {
        const std::string line = "line " + std::to_string(i);
        writer.WriteLine(line);
        expected += line + "\r\n";
    }
    writer.WriteLine(huge);
    expected += huge + "\r\n";
    writer.Close();
    EXPECT_EQ(ReadBytes(path), expected);
}

}  // namespace
