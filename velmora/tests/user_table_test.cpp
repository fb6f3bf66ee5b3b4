#include "velmora/core/user_table.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "rtl/error.h"
#include "velmora/core/imported_user_list.h"

namespace {

// Its rows are views into its own text: a copy, or a moved table whose text
// was short enough to live inside the string, read bytes that are gone.
static_assert(!std::is_copy_constructible_v<velmora::UserTable> && !std::is_move_constructible_v<velmora::UserTable>);

// The table as the import leaves it after a list's text.
class UserTable : public testing::Test {
protected:
    const velmora::UserTable& Taken(std::string text, rtl::TextEncoding encoding = rtl::TextEncoding::kAnsi)
    {
        list_.Import({std::move(text), encoding});
        return list_.Table();
    }

    velmora::ImportedUserList list_;
};

TEST_F(UserTable, StartsWithTwoEmptyRowsTheFirstFixed)
{
    const velmora::UserTable table;
    EXPECT_EQ(table.RowCount(), 2);
    EXPECT_EQ(table.FixedRows(), 1);
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < velmora::kUserTableColumns; ++column) EXPECT_EQ(table.Cell(column, row), "");
}

TEST_F(UserTable, GivesAllCellsOfARowAtOnce)
{
    const velmora::UserTable& table = Taken("Name\nM\xfcller;;Dr.;;;;;x;CN=M\xfcller\n\n");
    const velmora::UserTable::RowCells expected{"M\xfcller", "", "Dr.", "", "", "", "", "x", "CN=M\xfcller"};
    EXPECT_EQ(table.Row(1), expected);
    for (int column = 0; column < velmora::kUserTableColumns; ++column)
        EXPECT_EQ(table.Cell(column, 1), expected[static_cast<std::size_t>(column)]);
    EXPECT_EQ(table.Row(2), velmora::UserTable::RowCells{});
    EXPECT_THROW(table.Row(3), rtl::Error);
    EXPECT_THROW(table.Row(-1), rtl::Error);
    EXPECT_THROW(table.Cell(0, 3), rtl::Error);
    EXPECT_THROW(table.Cell(velmora::kUserTableColumns, 1), rtl::Error);
    EXPECT_THROW(table.Cell(-1, 1), rtl::Error);
}

TEST_F(UserTable, RowsTakenFromLinesAreCutWhenRead)
{
    const velmora::UserTable& table =
        Taken("Name;DN\r\n\"Weber; Dr.\";x;;;;;;;CN=W\r\n\r\n", rtl::TextEncoding::kUtf8);
    EXPECT_EQ(table.RowCount(), 3);
    EXPECT_EQ(table.FixedRows(), 1);
    EXPECT_EQ(table.Encoding(), rtl::TextEncoding::kUtf8);
    EXPECT_EQ(table.Cell(1, 0), "DN");
    EXPECT_EQ(table.Cell(0, 1), "Weber; Dr.");
    EXPECT_EQ(table.Cell(8, 1), "CN=W");
    EXPECT_EQ(table.LineOf(1), "\"Weber; Dr.\";x;;;;;;;CN=W");
    EXPECT_EQ(table.Row(2), velmora::UserTable::RowCells{});
}

// A header of nothing cannot be fixed: a table of one line holds it as an
// ordinary row.
TEST_F(UserTable, ALineAloneIsNoFixedRow)
{
    const velmora::UserTable& table = Taken("Name;Vorname\r\n");
    EXPECT_EQ(table.RowCount(), 1);
    EXPECT_EQ(table.FixedRows(), 0);
    EXPECT_EQ(table.Cell(1, 0), "Vorname");
}

// The table sizes its rows by the length of the text's first lines; a text
// whose lines then get shorter, or longer, or are blank, still gives every
// line its row.
TEST_F(UserTable, EveryLineIsARowHoweverTheFirstLinesForetellTheirNumber)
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
        const velmora::UserTable& table = Taken(test.text);
        ASSERT_EQ(table.RowCount(), test.rows) << test.name;
        EXPECT_EQ(table.Cell(1, test.rows - 1), test.lastDn) << test.name;
    }
}

TEST_F(UserTable, ACellReadAloneIsTheCellOfItsRow)
{
    const velmora::UserTable& table = Taken("\"a;b\";\"c\" ; d ;;e\";f;g;h;i;j;k\r\n"
                                            "kurz;zeile\r\n"
                                            "\"offen;bis;zum;ende\r\n"
                                            "1;2;3;4;5;6;7;8;\"CN=a\";zuviel;mehr\r\n",
                                            rtl::TextEncoding::kUtf8);
    for (int row = 0; row < table.RowCount(); ++row)
        for (int column = 0; column < velmora::kUserTableColumns; ++column)
            EXPECT_EQ(table.Cell(column, row), table.Row(row)[static_cast<std::size_t>(column)])
                << "row " << row << ", column " << column;
    EXPECT_EQ(table.Cell(8, 3), "CN=a");
}

}  // namespace
