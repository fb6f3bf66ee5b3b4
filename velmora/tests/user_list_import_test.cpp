#include "velmora/core/user_list_import.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "rtl/error.h"
#include "test_support/files.h"

namespace {

using Row = std::array<std::string, velmora::kUserTableColumns>;

std::vector<Row> Rows(const velmora::UserTable& table)
{
    std::vector<Row> rows;
    for (int r = 0; r < table.RowCount(); ++r) {
        Row row;
        for (int c = 0; c < velmora::kUserTableColumns; ++c) row[static_cast<std::size_t>(c)] = table.Cell(c, r);
        rows.push_back(row);
    }
    return rows;
}

class UserListImport : public testing::Test {
protected:
    // The table's refusal to fix the header, if any.
    std::optional<rtl::Error> Import(const std::string& bytes)
    {
        test_support::WriteBytes(path_, bytes);
        return velmora::ImportUserList(path_, table_);
    }

    test_support::TempDir dir_;
    std::string path_ = dir_.Path("benutzer.csv");
    velmora::UserTable table_;
};

constexpr const char* kHeader = "Name;Vorname;Titel;Abteilung;Telefon;Mobil;Fax;Bemerkung;DN\r\n";

TEST_F(UserListImport, PutsTheHeaderAndEachUserIntoRowsWithTheHeaderFixed)
{
    EXPECT_FALSE(Import(std::string(kHeader) +
           "M\xfcller;Hans;Leiter;Einkauf;+49 30 1;;+49 30 9;intern;CN=Hans M\xfcller,OU=Benutzer,DC=firma,DC=de\r\n"
           "Schmidt;\"Anna; Maria\";;\"IT/Support\";2;3;4;x;CN=Anna Schmidt,OU=IT/Support,DC=firma,DC=de\r\n"
           "  Weber  ; Jo ;;;;;;;CN=Jo Weber\r\n"));
    EXPECT_EQ(table_.RowCount(), 4);
    EXPECT_EQ(table_.FixedRows(), 1);
    const std::vector<Row> expected{
        Row{"Name", "Vorname", "Titel", "Abteilung", "Telefon", "Mobil", "Fax", "Bemerkung", "DN"},
        Row{"M\xfcller", "Hans", "Leiter", "Einkauf", "+49 30 1", "", "+49 30 9", "intern",
            "CN=Hans M\xfcller,OU=Benutzer,DC=firma,DC=de"},
        Row{"Schmidt", "Anna; Maria", "", "IT/Support", "2", "3", "4", "x",
            "CN=Anna Schmidt,OU=IT/Support,DC=firma,DC=de"},
        Row{"Weber", "Jo", "", "", "", "", "", "", "CN=Jo Weber"},
    };
    EXPECT_EQ(Rows(table_), expected);
}

TEST_F(UserListImport, FillsShortLinesWithEmptyCellsAndDropsFieldsBeyondTheNinth)
{
    EXPECT_FALSE(Import(std::string(kHeader) + "a;b;c\n1;2;3;4;5;6;7;8;9;10;11;12\n\n   ;\t;\n"));
    const std::vector<Row> rows = Rows(table_);
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[1], (Row{"a", "b", "c", "", "", "", "", "", ""}));
    EXPECT_EQ(rows[2], (Row{"1", "2", "3", "4", "5", "6", "7", "8", "9"}));
    EXPECT_EQ(rows[3], Row{});
    EXPECT_EQ(rows[4], Row{});
}

TEST_F(UserListImport, AReimportShrinksOrGrowsTheTableToTheNewList)
{
    EXPECT_FALSE(Import(std::string(kHeader) + "a\nb\nc\nd\n"));
    EXPECT_EQ(table_.RowCount(), 5);
    EXPECT_FALSE(Import(std::string(kHeader) + "x\n"));
    EXPECT_EQ(table_.RowCount(), 2);
    EXPECT_EQ(table_.Cell(0, 1), "x");
    EXPECT_EQ(table_.FixedRows(), 1);
    EXPECT_FALSE(Import(std::string(kHeader) + "p\nq\nr\n"));
    EXPECT_EQ(table_.RowCount(), 4);
    EXPECT_EQ(table_.Cell(0, 3), "r");
}

TEST_F(UserListImport, AnEmptyFileLeavesTheTableAsItWas)
{
    EXPECT_FALSE(Import(std::string(kHeader) + "a;b\n"));
    EXPECT_FALSE(Import(""));
    EXPECT_EQ(table_.RowCount(), 2);
    EXPECT_EQ(table_.Cell(1, 1), "b");
    EXPECT_EQ(table_.FixedRows(), 1);
}

TEST_F(UserListImport, AOneLineListIsRefusedAndStaysAnOrdinaryRow)
{
    const std::optional<rtl::Error> refusal = Import("Name;Vorname\r\n");
    ASSERT_TRUE(refusal);
    EXPECT_STREQ(refusal->what(), "Die Anzahl fester Zeilen muß kleiner als die Zeilenanzahl sein");
    EXPECT_EQ(table_.RowCount(), 1);
    EXPECT_EQ(table_.FixedRows(), 0);
    EXPECT_EQ(table_.Cell(1, 0), "Vorname");
}

TEST_F(UserListImport, AFileThatCannotBeOpenedIsAnIoErrorAndChangesNothing)
{
    table_.SetCell(0, 1, "bleibt");
    try {
        (void)velmora::ImportUserList(dir_.Path("fehlt.csv"), table_);
        FAIL() << "no error";
    } catch (const rtl::IoError& error) {
        EXPECT_EQ(error.Code(), 2);
    }
    EXPECT_EQ(table_.RowCount(), 2);
    EXPECT_EQ(table_.Cell(0, 1), "bleibt");
}

}  // namespace
