/*
 * Checks two things about a row of list cells: how many UTF-16 units a cell's text comes to in its
 * encoding, and which cells go beyond what their column may hold. The parameterized suite puts one
 * cell into an otherwise empty row and expects either no finding or one that names line, column,
 * length and limit. A separate test fills several columns of one row to fix the order of the
 * findings and the columns that give none.
 */
#include "velmora/core/directory_limits.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using rtl::TextEncoding;

std::string Repeat(std::string_view piece, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

// One cell in one column, as the directory would count and judge it.
struct LimitCase {
    const char* name;
    int column;
    std::string cell;
    TextEncoding encoding;
    // Expected length in UTF-16 units, neither bytes nor characters: 64 three-byte characters are
    // 192 bytes but 64 units.
    std::size_t units;
    bool refused;
};

void PrintTo(const LimitCase& limitCase, std::ostream* out)
{
    *out << limitCase.name;
}

class DirectoryLimits : public testing::TestWithParam<LimitCase> {};

TEST_P(DirectoryLimits, CountsUtf16UnitsAndRefusesOnlyBeyondTheColumnsLimit)
{
    const LimitCase& limitCase = GetParam();
    EXPECT_EQ(velmora::Utf16Length(limitCase.cell, limitCase.encoding), limitCase.units);

    // The other columns start empty, so a finding can only come from the cell under test.
    velmora::RowCells cells{};
    cells[static_cast<std::size_t>(limitCase.column)] = limitCase.cell;
    std::vector<velmora::ValueTooLong> found;
    // The 7 is an arbitrary list line that has to come back in the finding.
    velmora::FindValuesTooLong(cells, 7, limitCase.encoding, found);
    if (!limitCase.refused) {
        EXPECT_TRUE(found.empty());
        return;
    }
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].line, 7);
    EXPECT_EQ(found[0].column, limitCase.column);
    EXPECT_EQ(found[0].length, limitCase.units);
    EXPECT_EQ(found[0].limit, limitCase.column == 2 ? 128u : 64u);
}

// 63 letters and one rocket are 64 characters but 65 units, so they are refused, while 32 rockets
// come to exactly 64 and pass.
const std::string kRocket = "\xf0\x9f\x9a\x80";  // U+1F680: two UTF-16 units
const std::string kWang = "\xe7\x8e\x8b";         // U+738B: three bytes, one unit

INSTANTIATE_TEST_SUITE_P(
    Cells, DirectoryLimits,
    testing::Values(
        LimitCase{"NameAtTheLimit", 0, Repeat("a", 64), TextEncoding::kAnsi, 64, false},
        LimitCase{"NameOneBeyond", 0, Repeat("a", 65), TextEncoding::kAnsi, 65, true},
        LimitCase{"FaxOneBeyond", 6, Repeat("1", 65), TextEncoding::kAnsi, 65, true},
        LimitCase{"TitleAt128", 2, Repeat("t", 128), TextEncoding::kAnsi, 128, false},
        LimitCase{"TitleAt129", 2, Repeat("t", 129), TextEncoding::kAnsi, 129, true},
        // 65 umlauts: ANSI one byte each, UTF-8 two bytes each; 65 units both.
        LimitCase{"AnsiUmlauts", 1, Repeat("\xfc", 65), TextEncoding::kAnsi, 65, true},
        LimitCase{"Utf8UmlautsAtTheLimit", 1, Repeat("\xc3\xbc", 64), TextEncoding::kUtf8, 64, false},
        LimitCase{"Utf8UmlautsOneBeyond", 1, Repeat("\xc3\xbc", 65), TextEncoding::kUtf8, 65, true},
        LimitCase{"ThreeByteCharactersCountOnce", 3, Repeat(kWang, 64), TextEncoding::kUtf8, 64, false},
        LimitCase{"BeyondFfffCountsTwiceAtTheLimit", 3, Repeat(kRocket, 32), TextEncoding::kUtf8, 64, false},
        LimitCase{"BeyondFfffCountsTwice", 4, Repeat("a", 63) + kRocket, TextEncoding::kUtf8, 65, true},
        LimitCase{"TitleBeyondFfff", 2, Repeat(kRocket, 64) + "x", TextEncoding::kUtf8, 129, true},
        LimitCase{"Empty", 5, "", TextEncoding::kUtf8, 0, false}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(DirectoryLimitsOfARow, NamesEachValueTooLongInColumnOrderAndNeverTheRemarkOrTheDn)
{
    velmora::RowCells cells{};
    const std::string title = Repeat("t", 200);
    const std::string surname = Repeat("n", 70);
    const std::string beyond = Repeat("x", 300);
    // The title goes in before the surname, so the order expected below comes from the columns and
    // not from the assignments.
    cells[2] = title;
    cells[0] = surname;
    cells[7] = beyond;  // the remark, never written
    cells[8] = beyond;  // the distinguished name: no such limit
    std::vector<velmora::ValueTooLong> found;
    velmora::FindValuesTooLong(cells, 3, TextEncoding::kAnsi, found);

    // Two findings from four long cells: the 300 characters in columns 7 and 8 must not show up.
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].column, 0);
    EXPECT_EQ(found[0].length, 70u);
    EXPECT_EQ(found[1].column, 2);
    EXPECT_EQ(found[1].length, 200u);
}

}  // namespace
