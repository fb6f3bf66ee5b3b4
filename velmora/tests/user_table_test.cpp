#include "velmora/core/user_table.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "rtl/error.h"

namespace {

// Its rows are views into its own text: a copy, or a moved table whose text
// was short enough to live inside the string, read bytes that are gone.
static_assert(!std::is_copy_constructible_v<velmora::UserTable> && !std::is_move_constructible_v<velmora::UserTable>);

constexpr const char* kFixedRowsRefusal = "Die Anzahl fester Zeilen muß kleiner als die Zeilenanzahl sein";

TEST(UserTable, StartsWithTwoEmptyRowsTheFirstFixed)
{
    const velmora::UserTable table;
    EXPECT_EQ(table.RowCount(), 2);
    EXPECT_EQ(table.FixedRows(), 1);
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < velmora::kUserTableColumns; ++column) EXPECT_EQ(table.Cell(column, row), "");
}

TEST(UserTable, KeepsEachCellApart)
{
    velmora::UserTable table;
    table.SetCell(8, 1, "CN=x");
    table.SetCell(0, 1, "M\xfcller");
    table.SetCell(4, 1, "");
    table.SetCell(3, 0, "Abteilung");
    EXPECT_EQ(table.Cell(0, 1), "M\xfcller");
    EXPECT_EQ(table.Cell(8, 1), "CN=x");
    EXPECT_EQ(table.Cell(4, 1), "");
    EXPECT_EQ(table.Cell(1, 1), "");
    EXPECT_EQ(table.Cell(3, 0), "Abteilung");
    // A cell may be written from another cell of the same row.
    table.SetCell(1, 1, table.Cell(0, 1));
    EXPECT_EQ(table.Cell(1, 1), "M\xfcller");
    EXPECT_EQ(table.Cell(0, 1), "M\xfcller");
}

TEST(UserTable, GivesAllCellsOfARowAtOnce)
{
    velmora::UserTable table;
    table.SetRowCount(3);
    table.SetRow(1, {"M\xfcller", "", "Dr.", "", "", "", "", "x", "CN=M\xfcller"});
    const velmora::UserTable::RowCells expected{"M\xfcller", "", "Dr.", "", "", "", "", "x", "CN=M\xfcller"};
    EXPECT_EQ(table.Row(1), expected);
    for (int column = 0; column < velmora::kUserTableColumns; ++column)
        EXPECT_EQ(table.Cell(column, 1), expected[static_cast<std::size_t>(column)]);
    EXPECT_EQ(table.Row(2), velmora::UserTable::RowCells{});
    EXPECT_THROW(table.Row(3), rtl::Error);
    EXPECT_THROW(table.Row(-1), rtl::Error);
}

TEST(UserTable, ShrinkingDropsRowsAndGrowingAddsEmptyOnes)
{
    velmora::UserTable table;
    table.SetRowCount(4);
    table.SetCell(0, 3, "weg");
    table.SetRowCount(3);
    table.SetRowCount(4);
    EXPECT_EQ(table.Cell(0, 3), "");
    EXPECT_THROW(table.Cell(0, 4), rtl::Error);
    EXPECT_THROW(table.SetRowCount(0), rtl::Error);
}

TEST(UserTable, FixedRowsDropBelowAFallingRowCount)
{
    velmora::UserTable table;
    table.SetRowCount(5);
    EXPECT_FALSE(table.SetFixedRows(3));
    table.SetRowCount(3);
    EXPECT_EQ(table.FixedRows(), 2);
    table.SetRowCount(1);
    EXPECT_EQ(table.FixedRows(), 0);
}

TEST(UserTable, RefusesFixedRowsAtOrAboveTheRowCountAndChangesNothing)
{
    velmora::UserTable table;
    table.SetRowCount(1);
    const std::optional<rtl::Error> refusal = table.SetFixedRows(1);
    ASSERT_TRUE(refusal);
    EXPECT_STREQ(refusal->what(), kFixedRowsRefusal);
    EXPECT_EQ(table.FixedRows(), 0);
    EXPECT_EQ(table.RowCount(), 1);
}

TEST(UserTable, KeepsEveryCellThroughManyRewritesAndShrinks)
{
    // Enough rewritten bytes that the table reclaims its old rows several times.
    velmora::UserTable table;
    table.SetRowCount(300);
    const auto text = [](int row, int round) { return std::to_string(row) + ":" + std::string(5000, static_cast<char>('a' + round)); };
    for (int round = 0; round < 6; ++round)
        for (int row = 0; row < table.RowCount(); ++row) table.SetCell(row % velmora::kUserTableColumns, row, text(row, round));
    for (int row = 0; row < table.RowCount(); ++row) {
        ASSERT_EQ(table.Cell(row % velmora::kUserTableColumns, row), text(row, 5)) << row;
        ASSERT_EQ(table.Cell((row + 1) % velmora::kUserTableColumns, row), "") << row;
    }
    table.SetRowCount(1);
    table.SetRowCount(300);
    EXPECT_EQ(table.Cell(0, 0), text(0, 5));
    EXPECT_EQ(table.Cell(1, 1), "");
}

}  // namespace

namespace {

TEST(UserTable, RowsTakenFromLinesAreCutWhenReadAndCanBeRewritten)
{
    velmora::UserTable table;
    table.TakeLines({"Name;DN\r\n\"Weber; Dr.\";x;;;;;;;CN=W\r\n\r\n", rtl::TextEncoding::kUtf8});
    EXPECT_EQ(table.RowCount(), 3);
    EXPECT_EQ(table.FixedRows(), 0);
    EXPECT_EQ(table.Encoding(), rtl::TextEncoding::kUtf8);
    EXPECT_EQ(table.Cell(1, 0), "DN");
    EXPECT_EQ(table.Cell(0, 1), "Weber; Dr.");
    EXPECT_EQ(table.Cell(8, 1), "CN=W");
    EXPECT_EQ(table.Row(2), velmora::UserTable::RowCells{});

    table.SetCell(2, 1, table.Cell(0, 1));
    EXPECT_EQ(table.Cell(0, 1), "Weber; Dr.");
    EXPECT_EQ(table.Cell(2, 1), "Weber; Dr.");
    EXPECT_EQ(table.Cell(8, 1), "CN=W");
    table.SetRowCount(1);
    table.SetRowCount(2);
    EXPECT_EQ(table.Cell(0, 1), "");
}

// The table sizes its rows by the length of the text's first lines; a text
// whose lines then get shorter, or longer, or are blank, still gives every
// line its row.
TEST(UserTable, EveryLineIsARowHoweverTheFirstLinesForetellTheirNumber)
{
    const std::string longLine = std::string(1000, 'x') + ";CN=lang\r\n";
    const std::string shortLine = "k;CN=k\r\n";
    struct Case {
        std::string name;
        std::string text;
        int rows;
        std::string_view lastDn;
    };
    std::string longFirst, shortFirst;
    for (int line = 0; line < 100; ++line) longFirst += longLine;
    for (int line = 0; line < 50'000; ++line) longFirst += shortLine;
    for (int line = 0; line < 50'000; ++line) shortFirst += shortLine;
    for (int line = 0; line < 100; ++line) shortFirst += longLine;
    const std::vector<Case> cases{{"long lines, then short ones", longFirst, 50'100, "CN=k"},
                                  {"short lines, then long ones", shortFirst, 50'100, "CN=lang"},
                                  {"blank lines", std::string(100'000, '\n'), 100'000, ""}};
    for (const Case& test : cases) {
        velmora::UserTable table;
        table.TakeLines({test.text, rtl::TextEncoding::kAnsi});
        ASSERT_EQ(table.RowCount(), test.rows) << test.name;
        EXPECT_EQ(table.Cell(1, test.rows - 1), test.lastDn) << test.name;
    }
}

TEST(UserTable, ACellReadAloneIsTheCellOfItsRow)
{
    velmora::UserTable table;
    table.TakeLines({"\"a;b\";\"c\" ; d ;;e\";f;g;h;i;j;k\r\n"
                     "kurz;zeile\r\n"
                     "\"offen;bis;zum;ende\r\n"
                     "1;2;3;4;5;6;7;8;\"CN=a\";zuviel;mehr\r\n",
                     rtl::TextEncoding::kUtf8});
    for (int row = 0; row < table.RowCount(); ++row)
        for (int column = 0; column < velmora::kUserTableColumns; ++column)
            EXPECT_EQ(table.Cell(column, row), table.Row(row)[static_cast<std::size_t>(column)])
                << "row " << row << ", column " << column;
    EXPECT_EQ(table.Cell(8, 3), "CN=a");
}

}  // namespace
