/*
 * Checks the reading and writing of text byte by byte. Two tables put raw bytes into a temporary
 * file and compare what ReadTextLines and ReadText make of them; LineCutter and DecodeText are
 * then given bytes in memory. The TextWriter tests go the other way and compare the finished file
 * or string with bytes spelled out in full, CR LF included. Apart from the test that drops its
 * writer, they call Close() before looking at the output, because until then some of it may still
 * be in the buffer.
 */
#include "rtl/text_reader.h"
#include "rtl/text_writer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "rtl/error.h"
#include "test_support/files.h"

namespace {

using test_support::ReadBytes;
using test_support::TempDir;
using test_support::WriteBytes;

// One row of the line-splitting table: the bytes go into the file as they are, and the lines are
// expected without their line ends. An empty vector means no line at all, which is not the same as
// one blank line.
struct ReadCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
};

// GoogleTest finds this through argument-dependent lookup, so it has to stay in the namespace of
// ReadCase. Without it a failure would show the struct as a dump of its memory.
void PrintTo(const ReadCase& readCase, std::ostream* out)
{
    *out << readCase.name;
}

class TextLinesCases : public testing::TestWithParam<ReadCase> {};

TEST_P(TextLinesCases, SplitsLinesByTheTextRules)
{
    TempDir dir;
    const std::string path = dir.Path("input.txt");
    WriteBytes(path, GetParam().bytes);
    EXPECT_EQ(rtl::ReadTextLines(path), GetParam().lines);
}

// A line feed ends a line and a carriage return is dropped wherever it stands: "a\rb\nc\r" gives
// "ab" and "c". Ctrl+Z (\x1a) ends the file only as the first byte of a line. Literals such as
// "\x1a" "b" are split because a hex escape takes in all hex digits that follow, and b is one.
INSTANTIATE_TEST_SUITE_P(
    Rules, TextLinesCases,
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

TEST(ReadTextLines, ReadsLinesLongerThanABlock)
{
    TempDir dir;
    const std::string path = dir.Path("long.txt");
    // The two long lines make the reader join pieces of one line across blocks; the short "end"
    // shows that nothing of them is carried over into the next line.
    const std::string longLine(1'000'003, 'x');
    WriteBytes(path, longLine + "\r\n" + longLine + "\r\nend");
    EXPECT_EQ(rtl::ReadTextLines(path), (std::vector<std::string>{longLine, longLine, "end"}));
}

// What ReadText makes of a file: its text and encoding, or the start of the
// error it gives.
struct DecodeCase {
    const char* name;
    std::string bytes;
    // Expected without byte-order mark and end mark, and in UTF-8 when the file was UTF-16. Not
    // looked at when an error is expected, and neither is the encoding.
    std::string text;
    rtl::TextEncoding encoding = rtl::TextEncoding::kAnsi;
    // The message up to the path, which the test appends; empty when the file has to be readable.
    std::string error = {};
    // Counted from 1; 0 when there is no end mark or nothing follows it.
    std::size_t endMarkLine = 0;  // of a Ctrl+Z with text after it
};

void PrintTo(const DecodeCase& decodeCase, std::ostream* out)
{
    *out << decodeCase.name;
}

class ReadTextCases : public testing::TestWithParam<DecodeCase> {};

TEST_P(ReadTextCases, DecidesTheEncodingFromTheWholeFile)
{
    TempDir dir;
    const std::string path = dir.Path("list.csv");
    WriteBytes(path, GetParam().bytes);
    if (!GetParam().error.empty()) {
        try {
            rtl::ReadText(path);
            // Only records the failure and throws no rtl::Error, so the handler below cannot hide
            // it.
            ADD_FAILURE() << "no error";
        } catch (const rtl::Error& error) {
            EXPECT_EQ(error.what(), GetParam().error + path);
        }
        return;
    }
    const rtl::Text text = rtl::ReadText(path);
    EXPECT_EQ(text.bytes, GetParam().text);
    EXPECT_EQ(text.encoding, GetParam().encoding);
    EXPECT_EQ(text.endMarkLine, GetParam().endMarkLine);
}

using rtl::TextEncoding;
// Built from a count and a character, because a string made from the literal "\0" would end at the
// NUL and be empty.
const std::string kNul(1, '\0');

INSTANTIATE_TEST_SUITE_P(
    Encodings, ReadTextCases,
    testing::Values(
        DecodeCase{"Empty", "", "", TextEncoding::kAnsi},
        DecodeCase{"PureAsciiIsAnsi", "sn;dn\r\nA;B\r\n", "sn;dn\r\nA;B\r\n", TextEncoding::kAnsi},
        DecodeCase{"AnsiUmlauts", "M\xfcller\r\n", "M\xfcller\r\n", TextEncoding::kAnsi},
        DecodeCase{"Utf8WithoutMark", "M\xc3\xbcller\n", "M\xc3\xbcller\n", TextEncoding::kUtf8},
        DecodeCase{"Utf8Mark", "\xef\xbb\xbf" "A;B\n", "A;B\n", TextEncoding::kUtf8},
        DecodeCase{"Utf8MarkOnly", "\xef\xbb\xbf", "", TextEncoding::kUtf8},
        // UTF-8 and bytes that are none, either way round: read as ANSI the
        // UTF-8 would be garbled, so the file is refused, naming the first
        // line that is not UTF-8.
        DecodeCase{"Utf8ThenAnsiMixes", "M\xc3\xbcller\nM\xfcller\n", "", TextEncoding::kAnsi,
                   "Die Datei mischt Kodierungen: Zeile 2 ist kein UTF-8, andere Zeilen sind UTF-8: "},
        DecodeCase{"AnsiThenUtf8Mixes", "a\nM\xfcller\nM\xc3\xbcller\n\xfc\n", "", TextEncoding::kAnsi,
                   "Die Datei mischt Kodierungen: Zeile 2 ist kein UTF-8, andere Zeilen sind UTF-8: "},
        DecodeCase{"AnsiThenFourByteUtf8Mixes", "\xe4\n\xf0\x9f\x9a\x80", "", TextEncoding::kAnsi,
                   "Die Datei mischt Kodierungen: Zeile 1 ist kein UTF-8, andere Zeilen sind UTF-8: "},
        DecodeCase{"AnsiThroughoutStaysAnsi", "M\xfcller;Ha\xdf\nJ\xf6rg\x80\n", "M\xfcller;Ha\xdf\nJ\xf6rg\x80\n",
                   TextEncoding::kAnsi},
        DecodeCase{"OverlongIsAnsi", "\xc0\xaf", "\xc0\xaf", TextEncoding::kAnsi},
        DecodeCase{"EncodedSurrogateIsAnsi", "\xed\xa0\x80", "\xed\xa0\x80", TextEncoding::kAnsi},
        DecodeCase{"FourByteUtf8", "\xf0\x9f\x9a\x80", "\xf0\x9f\x9a\x80", TextEncoding::kUtf8},
        DecodeCase{"MarkedButBroken", "\xef\xbb\xbf" "a\r\nb\r\nM\xfcller\r\n", "", TextEncoding::kUtf8,
                   "Zeile 3 ist kein g\xc3\xbcltiges UTF-8: "},
        DecodeCase{"Utf16Le", std::string("\xff\xfe" "A\0;\0\x41\x01\n\0", 10), "A;\xc5\x81\n", TextEncoding::kUtf8},
        DecodeCase{"Utf16Be", std::string("\xfe\xff\0A\0;\x01\x41\0\n", 10), "A;\xc5\x81\n", TextEncoding::kUtf8},
        DecodeCase{"Utf16SurrogatePair", std::string("\xff\xfe\x3d\xd8\x80\xde", 6), "\xf0\x9f\x9a\x80",
                   TextEncoding::kUtf8},
        DecodeCase{"Utf16LoneSurrogate", std::string("\xff\xfe" "a\0\n\0\x3d\xd8" "b\0", 10), "",
                   TextEncoding::kUtf8, "Zeile 2 ist kein g\xc3\xbcltiges UTF-16: "},
        DecodeCase{"Utf16OddLength", std::string("\xff\xfe" "a\0b", 5), "", TextEncoding::kUtf8,
                   "Zeile 1 ist kein g\xc3\xbcltiges UTF-16: "},
        DecodeCase{"Utf16CtrlZEndsFile", std::string("\xff\xfe" "a\0\n\0\x1a\0" "b\0", 10), "a\n",
                   TextEncoding::kUtf8, "", 2},
        DecodeCase{"Utf16CtrlZLastIsNoNote", std::string("\xff\xfe" "a\0\n\0\x1a\0", 8), "a\n",
                   TextEncoding::kUtf8},
        DecodeCase{"Utf16NulCharacter", std::string("\xff\xfe" "a\0\0\0", 6), "", TextEncoding::kUtf8,
                   "Die Datei ist keine Textdatei: "},
        DecodeCase{"NulIsNoText", "a;b\r\nc" + kNul + "d\r\n", "", TextEncoding::kAnsi,
                   "Die Datei ist keine Textdatei: "},
        DecodeCase{"NulInMarkedUtf8IsNoText", "\xef\xbb\xbf" "a" + kNul, "", TextEncoding::kAnsi,
                   "Die Datei ist keine Textdatei: "},
        DecodeCase{"LoneNul", kNul, "", TextEncoding::kAnsi, "Die Datei ist keine Textdatei: "},
        DecodeCase{"NulAfterTheEndMarkIsNotRead", "a\n\x1a" + kNul + "PK", "a\n", TextEncoding::kAnsi, "", 2},
        DecodeCase{"EndMarkRightAfterTheUtf8Mark", "\xef\xbb\xbf\x1a" "b", "", TextEncoding::kUtf8, "", 1},
        DecodeCase{"EndMarkLastIsNoNote", "a\r\nb\r\n\x1a", "a\r\nb\r\n", TextEncoding::kAnsi},
        DecodeCase{"EndMarkInsideALineIsText", "a\x1a" "b", "a\x1a" "b", TextEncoding::kAnsi}),
    [](const auto& test) { return test.param.name; });

// The reader takes a file in blocks; a Ctrl+Z that ends one is still known
// to have text after it, or not.
TEST(ReadText, KnowsWhetherTextFollowsAnEndMarkThatEndsABlock)
{
    TempDir dir;
    const std::string path = dir.Path("list.csv");
    for (const std::size_t before : {std::size_t{1} << 16, std::size_t{1} << 18, std::size_t{1} << 20}) {
        // One byte short of the block size, so that the Ctrl+Z is the block's last byte. For
        // 65,536 that is 65,534 x and a line feed, then the mark as byte 65,536; the "y" added
        // below is the first byte of the next block.
        const std::string lines = std::string(before - 2, 'x') + "\n";
        WriteBytes(path, lines + "\x1a");
        EXPECT_EQ(rtl::ReadText(path).endMarkLine, 0u) << before;
        WriteBytes(path, lines + "\x1a" + "y");
        const rtl::Text text = rtl::ReadText(path);
        EXPECT_EQ(text.endMarkLine, 2u) << before;
        EXPECT_EQ(text.bytes, lines) << before;
    }
}

TEST(ReadText, RefusesABinaryFileLargerThanItsBlocks)
{
    // A workbook or ZIP picked by mistake: NULs deep inside, beyond the first
    // block the reader takes.
    TempDir dir;
    const std::string path = dir.Path("mappe.xlsx");
    WriteBytes(path, std::string(1'000'000, 'x') + kNul + std::string(1000, 'y'));
    EXPECT_THROW(rtl::ReadText(path), rtl::Error);
}

#ifndef _WIN32
TEST(ReadText, RefusesAnEndlessDeviceOfNulsAtOnce)
{
    // Would run out of memory if the reader looked for NULs only at the end.
    EXPECT_THROW(rtl::ReadText("/dev/zero"), rtl::Error);
}
#endif

TEST(LineCutter, ViewsEachLineInsideTheTextItself)
{
    // Not const, because the cutter changes it: "c\rd" can only be viewed as "cd" once the bytes
    // have been moved together inside the text.
    std::string text = "a;b\r\nc\rd\r\n\nlast\r";
    rtl::LineCutter cutter(text);
    std::vector<std::string_view> lines;
    // The views are kept and compared after the loop, so cutting a later line must leave the
    // earlier ones intact. They point into the text and are valid only as long as it is.
    for (std::string_view line; cutter.Next(line);) lines.push_back(line);
    EXPECT_EQ(lines, (std::vector<std::string_view>{"a;b", "cd", "", "last"}));
    for (const std::string_view line : lines) {
        EXPECT_GE(line.data(), text.data());
        EXPECT_LE(line.data() + line.size(), text.data() + text.size());
    }
}

TEST(LineCutter, GivesALineForEachLineFeedAndOneForTextAfterTheLast)
{
    // A lone "\r" is text after the last line feed and so counts as a line, though an empty one.
    // "\n\n\nx\r" has three line feeds and a rest, which makes 4.
    const std::pair<std::string, std::size_t> cases[] = {
        {"", 0}, {"\n", 1}, {"a", 1}, {"a\r\n", 1}, {"a\nb", 2}, {"a\r\n\r\nb\r\n", 3}, {"\r", 1}, {"\n\n\nx\r", 4}};
    for (const auto& [text, expected] : cases) {
        // The cutter works on the text it is given, and the table's strings are const.
        std::string cut = text;
        rtl::LineCutter cutter(cut);
        std::size_t lines = 0;
        for (std::string_view line; cutter.Next(line);) ++lines;
        EXPECT_EQ(lines, expected) << "text of " << text.size() << " bytes";
    }
}

// A list without a byte-order mark is looked at whole for UTF-8 beyond ASCII,
// 32 bytes at a time: wherever in an ANSI list a character of UTF-8 stands,
// it is found, and two bytes beyond ASCII side by side that are no UTF-8
// leave the list ANSI.
TEST(DecodeText, FindsUtf8AnywhereInAnAnsiList)
{
    // Four bytes are added at a time, so this ends at exactly 100 bytes: three whole steps of 32
    // and a rest of 4.
    std::string ansi;
    while (ansi.size() < 100) ansi += "Gr\xfc\xdf";  // bytes beyond ASCII, none of them a pair of UTF-8
    // Position 100 is included, which puts the character at the very end. On the way it also lies
    // across the borders between steps, as at 31, where its two bytes are on different sides.
    for (std::size_t at = 0; at <= ansi.size(); ++at) {
        const std::string withUtf8 = ansi.substr(0, at) + "\xc3\xbc" + ansi.substr(at);
        EXPECT_THROW(rtl::DecodeText(withUtf8, "x"), rtl::Error) << "UTF-8 at " << at;
        // e4 could open a three-byte character, but fc cannot continue one.
        const std::string withPair = ansi.substr(0, at) + "\xe4\xfc" + ansi.substr(at);
        EXPECT_EQ(rtl::DecodeText(withPair, "x").encoding, rtl::TextEncoding::kAnsi) << "two ANSI bytes at " << at;
    }
}

TEST(DecodeText, AppliesTheRulesOfReadTextToBytesInMemory)
{
    EXPECT_EQ(rtl::DecodeText("\xef\xbb\xbf" "a\n\x1a" "b", "x").bytes, "a\n");
    EXPECT_EQ(rtl::DecodeText("M\xfcller", "x").encoding, rtl::TextEncoding::kAnsi);
    try {
        // The second argument is not opened as a file; it is the name that ends the error message.
        rtl::DecodeText(std::string("a\0", 2), "mappe.xlsx");
        ADD_FAILURE() << "no error";
    } catch (const rtl::Error& error) {
        EXPECT_STREQ(error.what(), "Die Datei ist keine Textdatei: mappe.xlsx");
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
    // An empty piece adds nothing, not even a line end.
    writer.Write("\xdf" "e ");
    writer.WriteLine("an alle");
    writer.Write(large);
    writer.Write("!");
    // An empty last piece only ends the line that the Write calls began.
    writer.WriteLine({});
    writer.Close();
    EXPECT_EQ(ReadBytes(path), "Gr\xfc\xdf" "e an alle\r\n" + large + "!\r\n");
}

TEST(TextWriter, EmptiesAnExistingFileAndCreatesAMissingOne)
{
    TempDir dir;
    const std::string existing = dir.Path("existing.txt");
    // Longer than what follows, so that any rest of it would show.
    WriteBytes(existing, "old content that is longer\r\n");
    // Opened and closed without a write: that alone has to leave the file empty.
    rtl::TextWriter(existing).Close();
    EXPECT_EQ(ReadBytes(existing), "");

    const std::string fresh = dir.Path("fresh.txt");
    rtl::TextWriter writer(fresh);
    writer.WriteLine("x");
    writer.Close();
    EXPECT_EQ(ReadBytes(fresh), "x\r\n");
}

TEST(TextWriter, WritesIntoMemoryWhatItWouldWriteToAFile)
{
    const std::string large(10'001, 'm');  // more than the memory writer's buffer
    std::string memory = "before|";
    // With a single argument, constness decides the target: this string is not const and receives
    // the text itself, while the const paths in the other tests name a file. The writer appends
    // and keeps what is already there, here "before|".
    rtl::TextWriter writer(memory);
    writer.Write("Gr\xfc");
    writer.WriteLine("\xdf" "e");
    writer.WriteLine(large);
    writer.Close();
    EXPECT_EQ(memory, "before|Gr\xfc\xdf" "e\r\n" + large + "\r\n");
    // Closed, it goes on into the same string.
    memory.clear();
    // The writer still refers to the string after Close(), so the string has to outlive it and may
    // be emptied in between.
    writer.Write("n");
    writer.WriteLine("ext");
    writer.Close();
    EXPECT_EQ(memory, "next\r\n");
}

// Text of many pieces goes straight into the writer's buffer; what does not
// fit it is written as usual.
TEST(TextWriter, TakesTextWrittenIntoItsRoom)
{
    std::string memory;
    rtl::TextWriter writer(memory);
    for (int i = 0; i < 2'000; ++i) {
        char* room = writer.Room(4);
        ASSERT_NE(room, nullptr);
        std::memcpy(room, "ab\r\n", 4);
        // Only the bytes reported here count, and the next room starts right after them. An even
        // pass keeps "ab\r\n", an odd one just "ab", whose "\r\n" is then overwritten; two passes
        // give "ab\r\nab", and 2,000 give it 1,000 times.
        writer.Wrote(i % 2 == 0 ? 4 : 2);  // only some of the room taken
    }
    // Null is the answer to a request beyond the buffer, so a caller has to check for it before
    // copying and use Write instead.
    EXPECT_EQ(writer.Room(std::size_t{1} << 20), nullptr);
    writer.Close();
    std::string expected;
    for (int i = 0; i < 1'000; ++i) expected += "ab\r\nab";
    EXPECT_EQ(memory, expected);
}

// Only a writer that replaces a regular file all or nothing can be dropped
// without a trace.
TEST(TextWriter, SaysWhetherItReplacesTheFile)
{
    TempDir dir;
    const std::string path = dir.Path("script.vbs");
    std::string memory;
    EXPECT_FALSE(rtl::TextWriter(memory).Replaces());
    EXPECT_FALSE(rtl::TextWriter(path, rtl::ReplaceMode::kInPlace).Replaces());
    // Written only now, because the in-place writer above has opened the same path.
    WriteBytes(path, "earlier");
    {
        // Destroyed at the end of the block without Close(), which discards the new text.
        rtl::TextWriter dropped(path, rtl::ReplaceMode::kAllOrNothing);
        EXPECT_TRUE(dropped.Replaces());
        dropped.WriteLine("never seen");
    }
    EXPECT_EQ(ReadBytes(path), "earlier");
#ifndef _WIN32
    // A device is no regular file; it is written directly even when all or nothing is asked for.
    EXPECT_FALSE(rtl::TextWriter("/dev/null", rtl::ReplaceMode::kAllOrNothing).Replaces());
#endif
}

TEST(TextWriter, WritesLargeOutputAndLinesLargerThanItsBuffer)
{
    TempDir dir;
    const std::string path = dir.Path("big.txt");
    const std::string huge(700'001, 'h');
    std::string expected;
    rtl::TextWriter writer(path);
    // About 589,000 bytes in short lines, so the buffer is emptied along the way, and the huge
    // line then has to come after whatever is still waiting in it.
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
