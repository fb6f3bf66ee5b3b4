// The one import of a user list, step by step: found, read, a record told
// apart, a Ctrl+Z noted, a list without a user row told apart, the lines
// made the table's rows.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "rtl/error.h"
#include "test_support/files.h"
#include "velmora/core/imported_user_list.h"

namespace {

using velmora::ListContent;

using Row = std::array<std::string, velmora::kUserTableColumns>;

// Copies each cell into a string of its own, so a whole table can be compared at once and the
// result does not depend on the table's text. Cell takes the column first, then the row; row 0 is
// the list's header.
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

// gtest builds a new fixture for each test, so every test begins with an untouched list and
// folder. Within a test, repeated imports share path_ and list_, which is what makes a second
// import a reimport.
class UserListImport : public testing::Test {
protected:
    // Takes the bytes the whole way through a real file: written to path_, overwriting the
    // previous list, then found, then imported. Errors thrown by the import pass through to the
    // test.
    velmora::ListImport Import(const std::string& bytes)
    {
        test_support::WriteBytes(path_, bytes);
        const std::optional<velmora::UserListFile> file = velmora::FindUserList(path_);
        EXPECT_TRUE(file);
        return list_.Import(*file);
    }
    const velmora::UserTable& Table() const { return list_.Table(); }

    // Must stay declared before path_, whose initialiser calls dir_.Path; members are initialised
    // in order of declaration.
    test_support::TempDir dir_;
    std::string path_ = dir_.Path("benutzer.csv");
    velmora::ImportedUserList list_;
};

constexpr const char* kHeader = "Name;Vorname;Titel;Abteilung;Telefon;Mobil;Fax;Bemerkung;DN\r\n";
// A text beginning with this line is expected to be told apart as a record of previous values
// instead of a user list.
constexpr const char* kRecordHeader = "DN;Attribut;Vorher;Geschrieben\r\n";

TEST_F(UserListImport, PutsTheHeaderAndEachUserIntoRowsWithTheHeaderFixed)
{
    // The second user shows that a semicolon within quotes does not split the field and that the
    // quotes are dropped; the third, that blanks around a field are trimmed.
    EXPECT_EQ(Import(std::string(kHeader) +
                     "M\xfcller;Hans;Leiter;Einkauf;+49 30 1;;+49 30 9;intern;CN=Hans M\xfcller,OU=Benutzer,DC=firma,DC=de\r\n"
                     "Schmidt;\"Anna; Maria\";;\"IT/Support\";2;3;4;x;CN=Anna Schmidt,OU=IT/Support,DC=firma,DC=de\r\n"
                     "  Weber  ; Jo ;;;;;;;CN=Jo Weber\r\n")
                  .content,
              ListContent::kUserRows);
    EXPECT_EQ(Table().RowCount(), 4);
    EXPECT_EQ(Table().FixedRows(), 1);
    const std::vector<Row> expected{
        Row{"Name", "Vorname", "Titel", "Abteilung", "Telefon", "Mobil", "Fax", "Bemerkung", "DN"},
        Row{"M\xfcller", "Hans", "Leiter", "Einkauf", "+49 30 1", "", "+49 30 9", "intern",
            "CN=Hans M\xfcller,OU=Benutzer,DC=firma,DC=de"},
        Row{"Schmidt", "Anna; Maria", "", "IT/Support", "2", "3", "4", "x",
            "CN=Anna Schmidt,OU=IT/Support,DC=firma,DC=de"},
        Row{"Weber", "Jo", "", "", "", "", "", "", "CN=Jo Weber"},
    };
    EXPECT_EQ(Rows(Table()), expected);
}

TEST_F(UserListImport, FillsShortLinesWithEmptyCellsAndDropsFieldsBeyondTheNinth)
{
    // After the header come four lines: three fields, twelve fields, nothing at all, and blanks
    // only. The last two still count as rows, hence five rows in total.
    EXPECT_EQ(Import(std::string(kHeader) + "a;b;c\n1;2;3;4;5;6;7;8;9;10;11;12\n\n   ;\t;\n").content,
              ListContent::kUserRows);
    const std::vector<Row> rows = Rows(Table());
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[1], (Row{"a", "b", "c", "", "", "", "", "", ""}));
    EXPECT_EQ(rows[2], (Row{"1", "2", "3", "4", "5", "6", "7", "8", "9"}));
    EXPECT_EQ(rows[3], Row{});
    EXPECT_EQ(rows[4], Row{});
}

TEST_F(UserListImport, AReimportShrinksOrGrowsTheTableToTheNewList)
{
    // The header counts as a row: four users give 5, one gives 2, three give 4. Nothing of a
    // longer earlier list may remain.
    Import(std::string(kHeader) + "a\nb\nc\nd\n");
    EXPECT_EQ(Table().RowCount(), 5);
    Import(std::string(kHeader) + "x\n");
    EXPECT_EQ(Table().RowCount(), 2);
    EXPECT_EQ(Table().Cell(0, 1), "x");
    EXPECT_EQ(Table().FixedRows(), 1);
    Import(std::string(kHeader) + "p\nq\nr\n");
    EXPECT_EQ(Table().RowCount(), 4);
    EXPECT_EQ(Table().Cell(0, 3), "r");
}

// What the import finds, in its order: the text's own errors first (no
// record is known before its text is), then a record, then a list without a
// user row; a Ctrl+Z that ends the list early is noted with any of them.
struct FoundCase {
    const char* name;
    std::string bytes;
    ListContent content;
    // Counted from 1, with 0 for nothing to note. A mark that is the very last byte gives 0, since
    // it cuts nothing off; with even a line break after it, its line is given, as in
    // HeaderThenCtrlZ with 2.
    std::size_t endMarkLine;
    // Beforehand the table has 3 rows, the header and two users. So 3 means it was left alone, 2 a
    // header with one user, and 1 that a lone header replaced the old list although no user row
    // was found.
    int rowsAfter;  // the table's, after a list of two users
};

void PrintTo(const FoundCase& found, std::ostream* out)
{
    *out << found.name;
}

// UserListImport already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class UserListImportFinds : public UserListImport, public testing::WithParamInterface<FoundCase> {};

TEST_P(UserListImportFinds, WhatTheListHoldsAndLeavesTheTableAsItSays)
{
    const FoundCase& found = GetParam();
    // Fills the table first, so that an import leaving it alone can be told from one replacing it.
    ASSERT_EQ(Import(std::string(kHeader) + "A;a\r\nB;b\r\n").content, ListContent::kUserRows);
    const velmora::ListImport imported = Import(found.bytes);
    EXPECT_EQ(imported.content, found.content);
    EXPECT_EQ(imported.endMarkLine, found.endMarkLine);
    EXPECT_EQ(Table().RowCount(), found.rowsAfter);
    // The record is handed over exactly when the content is kPreviousValues, and is null
    // otherwise.
    EXPECT_EQ(imported.record != nullptr, found.content == ListContent::kPreviousValues);
    if (imported.record) {
        EXPECT_EQ(imported.record->Cell(1, 1), "title");
    }
}

// The literal is split after \x1a where A or B follows, because a hex escape takes in every hex
// digit behind it.
INSTANTIATE_TEST_SUITE_P(
    Lists, UserListImportFinds,
    testing::Values(
        FoundCase{"Users", std::string(kHeader) + "A;a\r\n", ListContent::kUserRows, 0, 2},
        FoundCase{"UsersEndedEarly", std::string(kHeader) + "A;a\r\n\x1a" "B;b\r\n", ListContent::kUserRows, 3, 2},
        FoundCase{"Empty", "", ListContent::kNoUserRow, 0, 3},
        FoundCase{"OnlyCtrlZ", "\x1a", ListContent::kNoUserRow, 0, 3},
        FoundCase{"CtrlZBeforeTheUsers", "\x1a" "A;a\r\n", ListContent::kNoUserRow, 1, 3},
        FoundCase{"HeaderAlone", kHeader, ListContent::kNoUserRow, 0, 1},
        FoundCase{"HeaderThenCtrlZ", std::string(kHeader) + "\x1a\r\n", ListContent::kNoUserRow, 2, 1},
        FoundCase{"Record", std::string(kRecordHeader) + "\"CN=A\";\"title\";\"a\";\"b\"\r\n",
                  ListContent::kPreviousValues, 0, 3},
        FoundCase{"RecordEndedEarly", std::string(kRecordHeader) + "\"CN=A\";\"title\";\"a\";\"b\"\r\n\x1a;\r\n",
                  ListContent::kPreviousValues, 3, 3}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(UserListImport, ATextThatCannotBeReadIsRefusedBeforeARecordIsKnownAndChangesNothing)
{
    Import(std::string(kHeader) + "A;a\r\n");
    // The length 8 is given because a string built from the bare literal would end at its first
    // zero byte. The second text opens with the record's header but writes one letter both as c3
    // bc and as a lone fc; it must throw, not come back as a record.
    for (const std::string& bytes :
         {std::string("PK\x03\x04\0\0\0\0", 8), std::string(kRecordHeader) + "\"CN=M\xc3\xbcller\";\"sn\";\"M\xfcller\";\"\"\r\n"}) {
        EXPECT_THROW(Import(bytes), rtl::Error) << bytes;
        EXPECT_EQ(Table().RowCount(), 2);
        EXPECT_EQ(Table().Cell(0, 1), "A");
    }
}

TEST_F(UserListImport, NoFileIsFoundWhereThereIsNoneOrAFolder)
{
    std::filesystem::create_directory(test_support::FsPath(dir_.Path("ordner")));
    EXPECT_EQ(velmora::FindUserList(dir_.Path("fehlt.csv")), std::nullopt);
    EXPECT_EQ(velmora::FindUserList(dir_.Path("ordner")), std::nullopt);
    // An empty file is still found; that it has no user row is for the import to say.
    test_support::WriteBytes(path_, "");
    const std::optional<velmora::UserListFile> file = velmora::FindUserList(path_);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->path, path_);
    EXPECT_TRUE(file->identity);
}

// A file found and gone before it is read.
TEST_F(UserListImport, AFileThatCannotBeOpenedIsAnIoErrorAndChangesNothing)
{
    Import(std::string(kHeader) + "bleibt\r\n");
    // Has to come before the removal, so that the import receives a file that was there when
    // looked for.
    const std::optional<velmora::UserListFile> file = velmora::FindUserList(path_);
    ASSERT_TRUE(file);
    std::filesystem::remove(test_support::FsPath(path_));
    try {
        // Calls the list directly, since the fixture's Import would write the file anew. FAIL
        // leaves the test if nothing is thrown.
        list_.Import(*file);
        FAIL() << "no error";
    } catch (const rtl::IoError& error) {
        EXPECT_EQ(error.Code(), 2);
        EXPECT_TRUE(std::string(error.what()).ends_with(": " + path_)) << error.what();
    }
    EXPECT_EQ(Table().RowCount(), 2);
    EXPECT_EQ(Table().Cell(0, 1), "bleibt");
}

}  // namespace
