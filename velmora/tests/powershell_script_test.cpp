#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "rtl/text_encoding.h"
#include "rtl/text_writer.h"
#include "test_support/files.h"
#include "velmora/core/imported_user_list.h"
#include "velmora/core/update_script_writer.h"

namespace {

constexpr std::string_view kPlaceholderLine = "# @@BENUTZER@@\n";

// PowerShell's rule for single-quoted strings, kept apart from the writer's:
// a string opens and ends with any of five single quotes, and two of them in
// a row inside it stand for the second.
std::size_t SingleQuoteAt(std::string_view text, std::size_t at)
{
    for (const std::string_view quote : {"'", "\u2018", "\u2019", "\u201A", "\u201B"})
        if (text.substr(at).starts_with(quote)) return quote.size();
    return 0;
}

// Reads a single-quoted string at the start of `text` into `value`; gives
// where it ends, just after its closing quote, or npos.
std::size_t ReadSingleQuoted(std::string_view text, std::string& value)
{
    std::size_t length = SingleQuoteAt(text, 0);
    if (length == 0) return std::string_view::npos;
    for (std::size_t i = length; i < text.size();) {
        length = SingleQuoteAt(text, i);
        if (length == 0) {
            value += text[i++];
            continue;
        }
        const std::size_t next = SingleQuoteAt(text, i + length);
        if (next == 0) return i + length;
        value += text.substr(i + length, next);
        i += length + next;
    }
    return std::string_view::npos;
}

// The values of a data line `,(LINE, 'a', 'b', ...)`, when it is exactly
// that: nothing of it may be code.
std::optional<std::vector<std::string>> DataLineValues(std::string_view line, int listLine)
{
    const std::string start = ",(" + std::to_string(listLine);
    if (!line.starts_with(start)) return std::nullopt;
    line.remove_prefix(start.size());
    std::vector<std::string> values;
    while (line.starts_with(", ")) {
        line.remove_prefix(2);
        std::string value;
        const std::size_t end = ReadSingleQuoted(line, value);
        if (end == std::string_view::npos) return std::nullopt;
        values.push_back(std::move(value));
        line.remove_prefix(end);
    }
    if (line != ")") return std::nullopt;
    return values;
}

std::string Template()
{
    return test_support::ReadBytes(std::string(PROJECT_SOURCE_DIR) + "/velmora/core/powershell/update_script.ps1");
}

std::string WithCrLf(std::string_view text)
{
    std::string crlf;
    for (const char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return crlf;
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
    // The script's line of list line 2, the first user.
    std::string FirstDataLine()
    {
        const std::string script = Write();
        const std::size_t start = script.find("\r\n,(2, ") + 2;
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
    const std::string fixed = Template();
    const std::size_t placeholder = fixed.find(kPlaceholderLine);
    ASSERT_NE(placeholder, std::string::npos);
    EXPECT_EQ(Write(), "\xEF\xBB\xBF" + WithCrLf(fixed.substr(0, placeholder)) +
                           ",(2, 'CN=Hans M\u00fcller,OU=Benutzer', 'M\u00fcller', 'Hans', 'Leiter', 'Einkauf', "
                           "'+49 30 1', '+49 170 1', '+49 30 9')\r\n"
                           ",(4, 'CN=Anna Schmidt\\, IT', 'Schmidt', '', '', '', '', '', '')\r\n" +
                           WithCrLf(fixed.substr(placeholder + kPlaceholderLine.size())));
    EXPECT_EQ(summary_.users, 2);
    EXPECT_EQ(summary_.blankLinesLeftOut, std::vector<int>{3});
}

struct QuotingCase {
    const char* name;
    std::string value;
    std::string quoted;
};

void PrintTo(const QuotingCase& quoting, std::ostream* out)
{
    *out << quoting.name;
}

class PowerShellQuoting : public PowerShellScript, public testing::WithParamInterface<QuotingCase> {};

// The value, in the DN and in a cell, comes back exactly from the string it
// is written in, and nothing after that string is anything but the line's
// own text.
TEST_P(PowerShellQuoting, DoublesEveryQuoteSoNoValueEndsItsString)
{
    const std::string& value = GetParam().value;
    Take("N;" + value + ";;;;;;;" + value + "\n", rtl::TextEncoding::kUtf8);
    const std::string line = FirstDataLine();
    EXPECT_EQ(line, ",(2, " + GetParam().quoted + ", 'N', " + GetParam().quoted + ", '', '', '', '', '')");
    const std::optional<std::vector<std::string>> values = DataLineValues(line, 2);
    ASSERT_TRUE(values.has_value()) << line;
    EXPECT_EQ(*values, (std::vector<std::string>{value, "N", value, "", "", "", "", ""}));
}

INSTANTIATE_TEST_SUITE_P(
    Values, PowerShellQuoting,
    testing::Values(QuotingCase{"Plain", "M\u00fcller", "'M\u00fcller'"},
                    QuotingCase{"Apostrophe", "O'Neil", "'O''Neil'"},
                    QuotingCase{"OnlyQuotes", "''", "''''''"},
                    QuotingCase{"TypographicSingleQuotes", "\u2018a\u2019 \u201Ab\u201B",
                                "'\u2018\u2018a\u2019\u2019 \u201A\u201Ab\u201B\u201B'"},
                    QuotingCase{"QuotesEndingTheValue", "a'\u2019", "'a''\u2019\u2019'"},
                    QuotingCase{"AQuoteThenCode", "x') | Remove-Item C:\\ #", "'x'') | Remove-Item C:\\ #'"},
                    // Double quotes, $, backtick and comments mean nothing in
                    // a single-quoted string.
                    QuotingCase{"CodeAsText", "$(Remove-Item C:\\) `n @x #c <# \"\u201C\u201D\u201E",
                                "'$(Remove-Item C:\\) `n @x #c <# \"\u201C\u201D\u201E'"},
                    QuotingCase{"NeighboursOfTheQuotes", "\u2017\u201C\u2014", "'\u2017\u201C\u2014'"},
                    QuotingCase{"FarCharacters", "\u0141 \u738B \U0001F680", "'\u0141 \u738B \U0001F680'"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(PowerShellScript, TurnsAnAnsiListIntoUtf8)
{
    // Windows-1252: u umlaut, the euro sign and a typographic quote, one byte each.
    Take("M\xfcller;\x80;\x92x;;;;;;CN=M\xfcller\n", rtl::TextEncoding::kAnsi);
    EXPECT_EQ(FirstDataLine(), ",(2, 'CN=M\u00fcller', 'M\u00fcller', '\u20AC', '\u2019\u2019x', '', '', '', '')");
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

}  // namespace
