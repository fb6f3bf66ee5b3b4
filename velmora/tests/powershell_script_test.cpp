#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "rtl/text_encoding.h"
#include "rtl/text_writer.h"
#include "test_support/files.h"
#include "test_support/powershell_user_data.h"
#include "velmora/core/imported_user_list.h"
#include "velmora/core/previous_values.h"
#include "velmora/core/update_script_writer.h"

namespace {

using test_support::PowerShellDataLine;
using Values = std::vector<std::optional<std::string>>;

constexpr std::string_view kPlaceholderLine = "# @@BENUTZER@@\n";
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::nullopt_t kNone = std::nullopt;

std::string WithCrLf(std::string_view text)
{
    std::string crlf;
    for (const char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return crlf;
}

// The template's text before and after its users, as every script holds it.
struct Frame {
    std::string head;
    std::string tail;
};

Frame TemplateFrame()
{
    const std::string fixed =
        test_support::ReadBytes(std::string(PROJECT_SOURCE_DIR) + "/velmora/core/powershell/update_script.ps1");
    const std::size_t placeholder = fixed.find(kPlaceholderLine);
    if (placeholder == std::string::npos) {
        ADD_FAILURE() << "the template has no placeholder line";
        return {};
    }
    return {std::string(kUtf8Mark) + WithCrLf(fixed.substr(0, placeholder)),
            WithCrLf(fixed.substr(placeholder + kPlaceholderLine.size()))};
}

// The users' data lines of `script` read as PowerShell reads them, each by
// the format's rule; fails the test unless the here-string holds exactly
// data lines between the template's head and tail.
std::vector<PowerShellDataLine> DataLines(const std::string& script)
{
    const std::optional<test_support::PowerShellUserBlock> block = test_support::CutPowerShellUserBlock(script);
    if (!block) {
        ADD_FAILURE() << "no here-string of users: " << script;
        return {};
    }
    const Frame frame = TemplateFrame();
    EXPECT_EQ(block->head, frame.head);
    EXPECT_EQ(block->tail, frame.tail);
    std::vector<PowerShellDataLine> lines;
    for (const std::string_view text : block->lines) {
        std::optional<PowerShellDataLine> line = test_support::ReadPowerShellDataLine(text);
        if (line)
            lines.push_back(std::move(*line));
        else
            ADD_FAILURE() << "not a data line: " << text;
    }
    return lines;
}

class PowerShellScript : public testing::Test {
protected:
    // The table as a list in `encoding` leaves it, with `lines` below its header.
    void Take(const std::string& lines, rtl::TextEncoding encoding)
    {
        list_.Import({"Name;Vorname;Titel;Abteilung;Telefon;Mobil;Fax;Bemerkung;DN\n" + lines, encoding});
    }
    std::string Write()
    {
        std::string script;
        rtl::TextWriter writer(script);
        summary_ = velmora::WriteUpdateScript(list_.Table(), writer, velmora::ScriptStyle::kPowerShell);
        writer.Close();
        return script;
    }
    static std::string WriteWayBack(const velmora::PreviousValues& record)
    {
        std::string script;
        rtl::TextWriter writer(script);
        velmora::WriteWayBackScript(record, writer, velmora::ScriptStyle::kPowerShell);
        writer.Close();
        return script;
    }
    // The script's line of list line 2, the first user.
    std::string FirstDataLine()
    {
        const std::string script = Write();
        const std::size_t start = script.find("\r\n2\t") + 2;
        return script.substr(start, script.find("\r\n", start) - start);
    }

    velmora::ImportedUserList list_;
    velmora::ScriptSummary summary_;
};

TEST_F(PowerShellScript, IsTheTemplateInUtf8WithAMarkAndCrLfWithOneDataLinePerUserInListOrder)
{
    Take("M\u00fcller;Hans;Leiter;Einkauf;+49 30 1;+49 170 1;+49 30 9;geheim;CN=Hans M\u00fcller,OU=Benutzer\n"
         "\n"
         "Schmidt;;;;;;;;CN=Anna Schmidt\\, IT\n",
         rtl::TextEncoding::kUtf8);
    const Frame frame = TemplateFrame();
    EXPECT_TRUE(frame.head.ends_with("\r\n$UserData = @'\r\n")) << frame.head;
    EXPECT_TRUE(frame.tail.starts_with("'@\r\n")) << frame.tail;
    EXPECT_EQ(Write(), frame.head +
                           "2\tCN=Hans M\u00fcller,OU=Benutzer\tM\u00fcller\tHans\tLeiter\tEinkauf\t"
                           "+49 30 1\t+49 170 1\t+49 30 9\r\n"
                           "4\tCN=Anna Schmidt\\, IT\tSchmidt\t\t\t\t\t\t\r\n" +
                           frame.tail);
    EXPECT_EQ(summary_.users, 2);
    EXPECT_EQ(summary_.blankLinesLeftOut, std::vector<int>{3});
}

// A value the script must read back exactly, written as its bytes in
// `encoding`.
struct ValueCase {
    const char* name;
    std::string value;  // in UTF-8
    // Whether a list's cell can hold it: one without a line feed or carriage
    // return (they end a list's line), a Ctrl+Z (it ends the list) or blanks
    // and control characters at its ends (the field rules take them off).
    // A record read from a list can't hold it either; the way back is given
    // it directly.
    bool inList = true;
    rtl::TextEncoding encoding = rtl::TextEncoding::kUtf8;
    std::string bytes = value;
};

void PrintTo(const ValueCase& value, std::ostream* out)
{
    *out << value.name;
}

// Every line break, each single quote then @, after each of them.
std::string EveryEndOfTheBlockAfterEveryLineBreak()
{
    std::string value = "x";
    for (const char* lineBreak : {"\r", "\n", "\r\n", "\u0085", "\u2028", "\u2029"})
        for (const char* quote : {"'", "\u2018", "\u2019", "\u201A", "\u201B"}) value.append(lineBreak).append(quote) += '@';
    return value;
}

std::string EveryControlCharacter()
{
    std::string value;
    for (char c = 0; c < 0x20; ++c) value += c;
    return value;
}

class PowerShellValues : public PowerShellScript, public testing::WithParamInterface<ValueCase> {};

// The value comes back exactly from every field it is written in, in a
// list's script and in a way back, and the user's line stays one line that
// starts with its list line: the next user's line follows it as its own.
TEST_P(PowerShellValues, ComeBackExactlyAndKeepTheirUsersLineOneLine)
{
    const ValueCase& value = GetParam();
    const std::optional<std::string> v = value.value;
    const std::string next = "CN=Bea Berg";

    velmora::WayBackUser user{2, value.bytes, {}, {}, {}};
    user.values[0] = velmora::WayBackValue{value.bytes, value.bytes, 2};
    user.values[2] = velmora::WayBackValue{"", value.bytes, 3};
    user.values[6] = velmora::WayBackValue{value.bytes, "", 4};
    velmora::WayBackUser nextUser{5, next, {}, {}, {}};
    nextUser.values[1] = velmora::WayBackValue{"b", "c", 5};
    const velmora::PreviousValues record{{user, nextUser}, {}, value.encoding};
    const std::vector<PowerShellDataLine> back = DataLines(WriteWayBack(record));
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].listLine, 2);
    EXPECT_EQ(back[0].values, (Values{v, v, kNone, "", kNone, kNone, kNone, v,  //
                                      v, kNone, v, kNone, kNone, kNone, ""}));
    EXPECT_EQ(back[1].listLine, 5);
    EXPECT_EQ(back[1].values, (Values{next, kNone, "b", kNone, kNone, kNone, kNone, kNone,  //
                                      kNone, "c", kNone, kNone, kNone, kNone, kNone}));

    if (!value.inList) return;
    std::string row;
    for (int column = 0; column < 7; ++column) row += value.bytes + ";";
    Take(row + "geheim;" + value.bytes + "\nBerg;;;;;;;;" + next + "\n", value.encoding);
    const std::vector<PowerShellDataLine> list = DataLines(Write());
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].listLine, 2);
    EXPECT_EQ(list[0].values, Values(8, v));
    EXPECT_EQ(list[1].listLine, 3);
    EXPECT_EQ(list[1].values, (Values{next, "Berg", "", "", "", "", "", ""}));
}

INSTANTIATE_TEST_SUITE_P(
    Values, PowerShellValues,
    testing::Values(
        ValueCase{"Plain", "M\u00fcller"},
        // Every line break PowerShell or .NET might take for one.
        ValueCase{"LineFeed", "a\nb", false}, ValueCase{"CarriageReturn", "a\rb", false},
        ValueCase{"CrLf", "a\r\nb", false}, ValueCase{"NextLine", "a\u0085b"},
        ValueCase{"LineSeparator", "a\u2028b"}, ValueCase{"ParagraphSeparator", "a\u2029b"},
        // What ends a single-quoted here-string at a line's start.
        ValueCase{"ApostropheAtAtTheStart", "'@"}, ValueCase{"LeftQuoteAtAtTheStart", "\u2018@"},
        ValueCase{"RightQuoteAtAtTheStart", "\u2019@ x"}, ValueCase{"LowQuoteAtAtTheStart", "\u201A@"},
        ValueCase{"ReversedQuoteAtAtTheStart", "\u201B@"},
        ValueCase{"EndsOfTheBlockAfterEveryLineBreak", EveryEndOfTheBlockAfterEveryLineBreak(), false},
        ValueCase{"EndsOfTheBlockAfterTheUnicodeBreaks", "x\u0085'@\u2028\u2018@\u2029\u201B@"},
        ValueCase{"EverySingleQuote", "O'Neil '' \u2018a\u2019 \u201Ab\u201B"},
        ValueCase{"EveryDoubleQuote", "x \"a\" \u201Cb\u201D \u201Ec\u201C"},
        ValueCase{"Tabs", "a\tb\t\tc"}, ValueCase{"OnlyATab", "\t", false},
        // The escapes' own characters as text.
        ValueCase{"Backticks", "` `` ```"}, ValueCase{"BacktickLast", "x`"},
        ValueCase{"NoValueAsAValue", "`-"}, ValueCase{"EscapesAsText", "`t`n`r`u{41}`u{2028}`-`x"},
        ValueCase{"BacktickBeforeATab", "a`\tb"},
        // Code that means nothing in a here-string's data.
        ValueCase{"Code", "$(Remove-Item C:\\) ${x} @x #c <# x #> | Out-Host"},
        ValueCase{"HereStringOpenings", "@' @\" '@ \"@"},
        ValueCase{"ControlCharacters", "a\x01" "b\x1B[31mc\x0B" "d\x0C" "e\x1F" "f\x7F" "g"},
        ValueCase{"EveryControlCharacter", EveryControlCharacter(), false},
        // The neighbours of the escaped line breaks stay as they are.
        ValueCase{"NeighboursOfTheLineBreaks", "\u0084\u0086\u2027\u202A\u00A0\u20AC"},
        ValueCase{"FarCharacters", "\u0141 \u738B \U0001F680"},
        // Windows-1252: u umlaut, euro sign, typographic quotes, and 0x85,
        // the ellipsis there, not NEL.
        ValueCase{"AnsiRecodedToUtf8", "M\u00fcller \u20AC \u2018x\u2019 \u201E\u2026", true,
                  rtl::TextEncoding::kAnsi, "M\xfcller \x80 \x91x\x92 \x84\x85"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(PowerShellScript, TurnsAnAnsiListIntoUtf8)
{
    // Windows-1252: u umlaut, the euro sign and a typographic quote, one byte each.
    Take("M\xfcller;\x80;\x92x;;;;;;CN=M\xfcller\n", rtl::TextEncoding::kAnsi);
    EXPECT_EQ(FirstDataLine(), "2\tCN=M\u00fcller\tM\u00fcller\t\u20AC\t\u2019x\t\t\t\t");
}

TEST_F(PowerShellScript, NotesWhatTheDirectoryWouldRefuseLikeTheOtherUnattendedScripts)
{
    Take(";Ohne Name;;;;;;;CN=A\nB;Ohne DN\n" + std::string(65, 'x') + ";;;;;;;;CN=C\n", rtl::TextEncoding::kUtf8);
    Write();
    EXPECT_EQ(summary_.users, 3);
    EXPECT_EQ(summary_.linesWithoutName, std::vector<int>{2});
    EXPECT_EQ(summary_.linesWithoutDn, std::vector<int>{3});
    ASSERT_EQ(summary_.valuesTooLong.size(), 1u);
    EXPECT_EQ(summary_.valuesTooLong[0].line, 4);
}

// The tests' reader of the data takes each value in its one spelling only,
// so that a value that reads back proves its line was written by the rule.
TEST(PowerShellDataReader, TakesTheRulesSpellingAndNothingElse)
{
    const std::optional<PowerShellDataLine> read =
        test_support::ReadPowerShellDataLine("12\t\t`-\ta``b`t`n`r`u{0}`u{1F}`u{85}`u{2028}`u{2029}\t\u0084");
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->listLine, 12);
    EXPECT_EQ(read->values, (Values{"", kNone, std::string("a`b\t\n\r") + '\0' + "\x1F\u0085\u2028\u2029", "\u0084"}));
    for (const std::string_view line :
         {"", "x\ta", "02\ta", "\ta", "2\ta\r", "2\ta\nb", "2\ta\x01", "2\ta\u0085", "2\ta\u2028", "2\ta\u2029",
          "2\t`", "2\t`x", "2\t`-x", "2\t``-`-", "2\t`u{41}", "2\t`u{1f}", "2\t`u{01}", "2\t`u{}", "2\t`u{00085}",
          "2\t`u{9}", "2\t`u{A}", "2\t`u{D}", "2\t`u{2027}", "2\t`u85", "2\t`u{85", "1234567890\ta", "2 \ta"})
        EXPECT_FALSE(test_support::ReadPowerShellDataLine(line).has_value()) << line;
}

// PowerShell ends a single-quoted here-string at the first line that starts
// with any single quote and @; the reader's cut finds that line after any
// line break.
TEST(PowerShellDataReader, CutsTheBlockWhereTheFirstLineStartsWithAQuoteAndAt)
{
    constexpr std::string_view kHead = "x\r\n$UserData = @'\r\n";
    for (const std::string_view lineBreak : {"\r\n", "\n", "\r", "\u0085", "\u2028", "\u2029"}) {
        for (const std::string_view quote : {"'", "\u2018", "\u2019", "\u201A", "\u201B"}) {
            const std::string script = std::string(kHead) + "2\ta" + std::string(lineBreak) + std::string(quote) +
                                       "@ x\r\n'@\r\nexit\r\n";
            const std::optional<test_support::PowerShellUserBlock> block = test_support::CutPowerShellUserBlock(script);
            ASSERT_TRUE(block.has_value()) << script;
            EXPECT_EQ(block->head, kHead);
            EXPECT_EQ(block->tail, std::string(quote) + "@ x\r\n'@\r\nexit\r\n");
        }
    }
    const std::string script = std::string(kHead) + "2\ta\r\n3\t'@\r\n\r\n'@\r\n";
    const std::optional<test_support::PowerShellUserBlock> block = test_support::CutPowerShellUserBlock(script);
    ASSERT_TRUE(block.has_value());
    EXPECT_EQ(block->lines, (std::vector<std::string_view>{"2\ta", "3\t'@", ""}));
    EXPECT_EQ(block->tail, "'@\r\n");
    EXPECT_FALSE(test_support::CutPowerShellUserBlock(std::string(kHead) + "2\ta\r\n @\r\n").has_value());
    EXPECT_FALSE(test_support::CutPowerShellUserBlock("$UserData = @'\r\n'@\r\n").has_value());
}

}  // namespace
