// User lists as sites export them: ANSI, UTF-8 with and without a
// byte-order mark, UTF-16 in both byte orders.
#include <gtest/gtest.h>

#include <string>

#include "rtl/error.h"
#include "test_support/files.h"
#include "utf16_text.h"
#include "velmora/core/imported_user_list.h"
#include "velmora/core/update_script_writer.h"

namespace {

using velmora_tests::Utf16Text;

// Each test writes a list's bytes to a real file and imports that file without naming an encoding,
// so the import has to tell the encoding from the bytes.
class ListEncodings : public testing::Test {
protected:
    // What the import makes of the list `bytes`, into `list`.
    velmora::ListContent Import(const std::string& bytes, velmora::ImportedUserList& list)
    {
        test_support::WriteBytes(listPath_, bytes);
        return list.Import(*velmora::FindUserList(listPath_)).content;
    }

    // The script written from the list `bytes`.
    std::string ScriptOf(const std::string& bytes)
    {
        // A fresh list for each call keeps one encoding's table from passing for the next one's.
        velmora::ImportedUserList list;
        EXPECT_EQ(Import(bytes, list), velmora::ListContent::kUserRows);
        velmora::WriteUpdateScript(list.Table(), scriptPath_);
        return test_support::ReadBytes(scriptPath_);
    }

    // Must stay above the two paths: members are initialised in declaration order, and both paths
    // ask dir_ for theirs.
    test_support::TempDir dir_;
    std::string listPath_ = dir_.Path("benutzer.csv");
    std::string scriptPath_ = dir_.Path("velmora.vbs");
};

// One list whose characters all fit Windows-1252: umlauts, the euro sign, a
// quote, a quoted semicolon and a slash in the DN.
constexpr const char* kAnsiList =
    "Name;Vorname;Titel;Abteilung;Telefon;Mobil;Fax;Bemerkung;DN\r\n"
    "M\xfcller;J\xf6rg;\"Leiter; Einkauf\";Gesch\xe4" "ftsf\xfchrung;+49 1;;;\x80 5;CN=J\xf6rg M\xfcller/IT,DC=de\r\n"
    "Stra\xdf" "e;\"\"Anna\"\";;;;;;;CN=Anna\r\n";
// The same text as kAnsiList in UTF-8, where the euro sign takes three bytes instead of the one
// byte 0x80. Literals are split after some escapes because a hex escape takes in every hex digit
// that follows, such as the f of ftsf.
constexpr const char* kUtf8List =
    "Name;Vorname;Titel;Abteilung;Telefon;Mobil;Fax;Bemerkung;DN\r\n"
    "M\xc3\xbcller;J\xc3\xb6rg;\"Leiter; Einkauf\";Gesch\xc3\xa4" "ftsf\xc3\xbchrung;+49 1;;;\xe2\x82\xac 5;"
    "CN=J\xc3\xb6rg M\xc3\xbcller/IT,DC=de\r\n"
    "Stra\xc3\x9f" "e;\"\"Anna\"\";;;;;;;CN=Anna\r\n";

TEST_F(ListEncodings, EveryEncodingOfAListGivesTheScriptOfItsAnsiTwin)
{
    const std::string ansiScript = ScriptOf(kAnsiList);
    // Equality alone would also hold for scripts that are all wrong in the same way, so the
    // reference is first checked for a value with its umlauts as single bytes.
    ASSERT_NE(ansiScript.find("objUser.Put \"Department\", \"Gesch\xe4" "ftsf\xfchrung\""), std::string::npos);
    const std::pair<const char*, std::string> twins[] = {
        {"UTF-8", kUtf8List},
        {"UTF-8 with mark", std::string("\xef\xbb\xbf") + kUtf8List},
        {"UTF-16LE", Utf16Text(kUtf8List)},
        {"UTF-16BE", Utf16Text(kUtf8List, true)},
    };
    for (const auto& [name, bytes] : twins) EXPECT_EQ(ScriptOf(bytes), ansiScript) << name;
}

TEST_F(ListEncodings, TheTableHoldsEveryCharacterAndTheHeaderNoMark)
{
    // Each row below the header holds characters Windows-1252 lacks, so a detour through the code
    // page would lose them; the rocket also needs a surrogate pair in UTF-16.
    const std::string list = "Name;Vorname\r\nY\xc4\xb1lmaz;\xc5\x9e" "ahin\r\n\xe7\x8e\x8b;\xf0\x9f\x9a\x80\r\n";
    for (const std::string& bytes : {"\xef\xbb\xbf" + list, Utf16Text(list), Utf16Text(list, true)}) {
        velmora::ImportedUserList imported;
        EXPECT_EQ(Import(bytes, imported), velmora::ListContent::kUserRows);
        const velmora::UserTable& table = imported.Table();
        EXPECT_EQ(table.Encoding(), rtl::TextEncoding::kUtf8);
        ASSERT_EQ(table.RowCount(), 3);
        // Cell takes the column first, then the row. An exact match here shows that no byte-order
        // mark is left in front of the first header cell.
        EXPECT_EQ(table.Cell(0, 0), "Name");
        EXPECT_EQ(table.Cell(1, 1), "\xc5\x9e" "ahin");
        EXPECT_EQ(table.Cell(0, 2), "\xe7\x8e\x8b");
        EXPECT_EQ(table.Cell(1, 2), "\xf0\x9f\x9a\x80");
    }
}

TEST_F(ListEncodings, ARefusedListLeavesTheTableAsItWas)
{
    velmora::ImportedUserList list;
    ASSERT_EQ(Import(kAnsiList, list), velmora::ListContent::kUserRows);
    const velmora::UserTable& table = list.Table();

    // The workbook's bytes need the explicit length 8, since the string would otherwise end at the
    // literal's first zero byte. In the marked list a lone 0xfc is not valid UTF-8, and the added
    // y leaves UTF-16 with half a unit.
    const std::pair<const char*, std::string> refused[] = {
        {"a workbook", std::string("PK\x03\x04\x14\0\x06\0", 8) + "[Content_Types].xml"},
        {"UTF-8 marked, broken in line 2", "\xef\xbb\xbf" "Name;DN\r\nM\xfcller;CN=x\r\n"},
        {"UTF-16 cut in the middle", Utf16Text("Name;DN\r\nx") + "y"},
    };
    for (const auto& [name, bytes] : refused) {
        EXPECT_THROW(Import(bytes, list), rtl::Error) << name;
        EXPECT_EQ(table.RowCount(), 3) << name;
        EXPECT_EQ(table.Encoding(), rtl::TextEncoding::kAnsi) << name;
        EXPECT_EQ(table.Cell(0, 1), "M\xfcller") << name;
    }
}

}  // namespace
