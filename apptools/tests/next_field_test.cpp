/*
 * Checks the field cutter with one table shared by three parameterised tests, and with longer
 * lines walked or skipped field by field. Each row gives a line, the field expected from it and
 * the text expected to remain. The string form, the view form and the skipping of one field run
 * over the same rows, so a change that makes them disagree fails here. The table uses only the
 * semicolon; the last test covers another separator.
 */
#include "apptools/next_field.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

struct Cut {
    std::string lineBefore;
    std::string field;
    std::string lineAfter;
};

// GoogleTest finds this by argument-dependent lookup and names a row by its line; the brackets
// make outer blanks visible.
void PrintTo(const Cut& cut, std::ostream* out)
{
    *out << "[" << cut.lineBefore << "]";
}

class NextFieldCases : public testing::TestWithParam<Cut> {};

TEST_P(NextFieldCases, CutsOneFieldOffTheFront)
{
    std::string line = GetParam().lineBefore;
    // Old content shows that the field is replaced, not appended to, even when the cut field is
    // empty.
    std::string field = "stale";
    apptools::NextField(line, ';', field);
    EXPECT_EQ(field, GetParam().field);
    EXPECT_EQ(line, GetParam().lineAfter);
}

TEST_P(NextFieldCases, CutsTheSameOverAView)
{
    // The views point into `text`, so it must outlive them.
    const std::string text = GetParam().lineBefore;
    std::string_view rest = text;
    EXPECT_EQ(apptools::NextField(rest, ';'), GetParam().field);
    EXPECT_EQ(rest, GetParam().lineAfter);
}

TEST_P(NextFieldCases, SkippingAFieldLeavesWhatCuttingItLeaves)
{
    const std::string text = GetParam().lineBefore;
    std::string_view rest = text;
    apptools::SkipFields(rest, ';', 1);
    EXPECT_EQ(rest, GetParam().lineAfter);
}

// In the row `"  a b  ";x` the blanks after the opening quote go, but the closing quote stops the
// trimming from the right, so the two blanks before it stay.
INSTANTIATE_TEST_SUITE_P(Table, NextFieldCases,
                         testing::Values(Cut{"abc;def", "abc", "def"},
                                         Cut{"abc", "abc", ""},
                                         Cut{";x", "", "x"},
                                         Cut{"x;", "x", ""},
                                         Cut{"", "", ""},
                                         Cut{"\"a;b\";c", "a;b", "c"},
                                         Cut{"\"x\"", "x", ""},
                                         Cut{"\"\";x", "", "x"},
                                         Cut{"\"", "", ""},
                                         Cut{"  abc  ;x", "abc", "x"},
                                         Cut{"\"  a b  \";x", "a b  ", "x"},
                                         Cut{"abc\";x", "abc", "x"},
                                         Cut{"a\"b;x", "a\"b", "x"},
                                         Cut{"\"a \"b\" c\";d", "a \"b\" c", "d"},
                                         Cut{"\"a\";b\"c\";d", "a", "b\"c\";d"},
                                         // A quoted field left open takes the rest of the line.
                                         Cut{"\"abc;def", "abc;def", ""},
                                         Cut{"\"  abc;def  ", "abc;def", ""},
                                         // Every character up to the space is a blank, 128 and above never.
                                         Cut{"\t\x01x\x1f;y", "x", "y"},
                                         Cut{"\xa0x\xa0;y", "\xa0x\xa0", "y"}));

TEST(NextField, WalksAcrossALine)
{
    std::string line = "\"a\";\"b\"";
    std::string field;
    apptools::NextField(line, ';', field);
    EXPECT_EQ(field, "a");
    EXPECT_EQ(line, "\"b\"");
    apptools::NextField(line, ';', field);
    EXPECT_EQ(field, "b");
    EXPECT_EQ(line, "");
    apptools::NextField(line, ';', field);
    EXPECT_EQ(field, "");
    EXPECT_EQ(line, "");
}

TEST(SkipFields, SkipsQuotedAndUnquotedFieldsAndStopsAtTheLineEnd)
{
    const std::string line = "\"a;b\";c;;\"d\";e";
    // Count 3 also passes the empty field between two semicolons; 9 exceeds the five fields and
    // ends at an empty rest.
    for (const auto& [count, left] : std::vector<std::pair<int, std::string>>{
             {0, line}, {1, "c;;\"d\";e"}, {3, "\"d\";e"}, {4, "e"}, {5, ""}, {9, ""}}) {
        std::string_view rest = line;
        apptools::SkipFields(rest, ';', count);
        EXPECT_EQ(rest, left) << count << " fields";
    }
}

TEST(NextField, UnquotedFieldsEndAtTheGivenSeparatorQuotedOnesAlwaysAtQuoteSemicolon)
{
    std::string line = "a,b;c";
    std::string field;
    apptools::NextField(line, ',', field);
    EXPECT_EQ(field, "a");
    EXPECT_EQ(line, "b;c");

    // The quote before the comma has no semicolon after it, so the field runs on to the quote
    // after `c`.
    line = "\"a,b\",c\";d";
    apptools::NextField(line, ',', field);
    EXPECT_EQ(field, "a,b\",c");
    EXPECT_EQ(line, "d");
}

}  // namespace
