#include "velmora/core/imported_user_list.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "rtl/error.h"
#include "test_support/files.h"
#include "velmora/core/script_path.h"
#include "velmora/core/update_script_writer.h"

namespace {

using test_support::ReadBytes;
using test_support::WriteBytes;

constexpr std::string_view kHeader = "Name;Vorname;Titel;Abteilung;Telefon;Mobil;Fax;Bemerkung;DN\r\n";
const std::string kUsers = std::string(kHeader) + "M\xfcller;J\xfcrgen;;;;;;;CN=J\xfcrgen M\xfcller,OU=B\r\n"
                                                  "O'Neil;Se\xe1n;;IT;;;;;CN=Se\xe1n O'Neil,OU=B\r\n";

class ImportedUserList : public testing::Test {
protected:
    velmora::ListContent Import(std::string_view name, std::string_view content)
    {
        WriteBytes(dir_.Path(name), content);
        return list_.Import(*velmora::FindUserList(dir_.Path(name))).content;
    }

    test_support::TempDir dir_;
    velmora::ImportedUserList list_;
};

TEST_F(ImportedUserList, AListWithUsersIsTakenWithoutAWord)
{
    EXPECT_EQ(Import("benutzer.csv", kUsers), velmora::ListContent::kUserRows);
    EXPECT_EQ(list_.Table().RowCount(), 3);
    EXPECT_EQ(list_.Marks().Line(), "2 Benutzer, keine Zeile markiert");
}

// An empty list leaves the table as it was, a header alone its line as an
// ordinary row; neither is a list with users, nor is the table then.
TEST_F(ImportedUserList, AListWithoutAUserRowIsToldAsSuch)
{
    ASSERT_EQ(Import("benutzer.csv", kUsers), velmora::ListContent::kUserRows);
    const struct {
        const char* name;
        std::string content;
        int rowsAfter;
    } cases[] = {{"leer.csv", "", 3}, {"nur-strg-z.csv", "\x1a", 3}, {"kopfzeile.csv", std::string(kHeader), 1}};
    for (const auto& list : cases) {
        EXPECT_EQ(Import(list.name, list.content), velmora::ListContent::kNoUserRow) << list.name;
        EXPECT_EQ(list_.Table().RowCount(), list.rowsAfter) << list.name;
    }
    EXPECT_FALSE(list_.HoldsUsers(velmora::ScriptStyle::kStopAtFirstError));
    EXPECT_EQ(list_.Marks().Line(), "");
    EXPECT_THROW(list_.WriteScript(dir_.Path("velmora.vbs"), ""), rtl::Error);
}

// A run's record of previous values would give a script that sets each
// user's surname to its DN: it goes to a table of its own, and the table
// keeps its list.
TEST_F(ImportedUserList, ARecordOfPreviousValuesIsToldApartAndChangesNothing)
{
    ASSERT_EQ(Import("benutzer.csv", kUsers), velmora::ListContent::kUserRows);
    const std::string record = "DN;Attribut;Vorher;Geschrieben\r\n\"CN=Anna Alt,OU=IT\";\"title\";\"a\";\"b\"\r\n";
    for (const std::string& bytes : {"\xef\xbb\xbf" + record, record}) {
        WriteBytes(dir_.Path("velmora-vorher.csv"), bytes);
        const velmora::ListImport imported = list_.Import(*velmora::FindUserList(dir_.Path("velmora-vorher.csv")));
        EXPECT_EQ(imported.content, velmora::ListContent::kPreviousValues);
        ASSERT_TRUE(imported.record);
        EXPECT_EQ(imported.record->Cell(0, 1), "CN=Anna Alt,OU=IT");
        EXPECT_EQ(list_.Table().RowCount(), 3);
        EXPECT_EQ(list_.Table().Cell(8, 2), "CN=Se\xe1n O'Neil,OU=B");
    }
    // The list read before is still the one the script is kept off.
    EXPECT_THROW(list_.WriteScript(dir_.Path("benutzer.csv"), ""), rtl::Error);
    EXPECT_EQ(list_.WriteScript(dir_.Path("velmora.vbs"), "").summary.users, 2);
}

TEST_F(ImportedUserList, AFreshTableHasNoMarksAndNoScript)
{
    EXPECT_EQ(list_.Marks().Line(), "");
    EXPECT_EQ(list_.Marks().KindAt(8, 1), std::nullopt);
    try {
        list_.WriteScript(dir_.Path("velmora.ps1"), "");
        ADD_FAILURE() << "a script without users";
    } catch (const rtl::Error& error) {
        EXPECT_STREQ(error.what(), "Die Benutzerliste enth\xc3\xa4lt keine Benutzer");
    }
    EXPECT_FALSE(std::filesystem::exists(test_support::FsPath(dir_.Path("velmora.ps1"))));
}

// A path ending in .ps1, in any case, gets exactly the converter's
// PowerShell script; any other the window's VBScript.
TEST_F(ImportedUserList, ThePathChoosesTheScript)
{
    ASSERT_EQ(Import("benutzer.csv", kUsers), velmora::ListContent::kUserRows);
    const struct {
        const char* name;
        velmora::ScriptStyle style;
    } cases[] = {{"velmora.ps1", velmora::ScriptStyle::kPowerShell},
                 {"VELMORA.PS1", velmora::ScriptStyle::kPowerShell},
                 {"velmora.pS1", velmora::ScriptStyle::kPowerShell},
                 {"velmora.vbs", velmora::ScriptStyle::kStopAtFirstError},
                 {"velmora.ps1.txt", velmora::ScriptStyle::kStopAtFirstError},
                 {"velmora", velmora::ScriptStyle::kStopAtFirstError}};
    for (const auto& script : cases) {
        const velmora::WrittenScript written = list_.WriteScript(dir_.Path(script.name), "");
        EXPECT_EQ(written.style, script.style) << script.name;
        EXPECT_EQ(written.summary.users, 2) << script.name;
        velmora::WriteUpdateScript(list_.Table(), dir_.Path("erwartet"), script.style);
        EXPECT_EQ(ReadBytes(dir_.Path(script.name)), ReadBytes(dir_.Path("erwartet"))) << script.name;
    }
}

// The PowerShell script leaves blank rows out: a list of only those gives
// it no user, while the window's VBScript takes them for users.
TEST_F(ImportedUserList, BlankRowsAloneGiveNoPowerShellScript)
{
    ASSERT_EQ(Import("leer.csv", std::string(kHeader) + "\r\n;;;\r\n"), velmora::ListContent::kUserRows);
    EXPECT_THROW(list_.WriteScript(dir_.Path("velmora.ps1"), ""), rtl::Error);
    EXPECT_EQ(list_.WriteScript(dir_.Path("velmora.vbs"), "").summary.users, 2);
}

TEST_F(ImportedUserList, NoScriptOfEitherKindReplacesTheList)
{
    ASSERT_EQ(Import("liste.ps1", kUsers), velmora::ListContent::kUserRows);
    try {
        list_.WriteScript(dir_.Path("liste.ps1"), "");
        ADD_FAILURE() << "the list replaced";
    } catch (const rtl::Error& error) {
        EXPECT_EQ(std::string(error.what()),
                  "Das Skript w\xc3\xbcrde die Benutzerliste \xc3\xbc" "berschreiben: " + dir_.Path("liste.ps1"));
    }
    EXPECT_EQ(ReadBytes(dir_.Path("liste.ps1")), kUsers);
}

// The tools that need a list's users refuse every other list in the
// window's words, each ending in the list's path.
TEST_F(ImportedUserList, AToolRefusesAListWithoutUsersInTheWindowsWords)
{
    const struct {
        const char* name;
        std::optional<std::string> content;  // nothing: no file
        std::string refusal;
    } cases[] = {
        {"fehlt.csv", std::nullopt, "Benutzerliste nicht gefunden"},
        {"kopfzeile.csv", std::string(kHeader), "Die Benutzerliste enth\xc3\xa4lt keine Benutzer"},
        {"leer.csv", "", "Die Benutzerliste enth\xc3\xa4lt keine Benutzer"},
        {"velmora-vorher.csv", "DN;Attribut;Vorher;Geschrieben\r\n\"CN=A\";\"title\";\"a\";\"b\"\r\n",
         "Das ist eine Liste der vorherigen Werte, keine Benutzerliste"},
    };
    for (const auto& list : cases) {
        if (list.content) WriteBytes(dir_.Path(list.name), *list.content);
        try {
            velmora::ImportUsers(dir_.Path(list.name), list_);
            ADD_FAILURE() << list.name << " taken";
        } catch (const rtl::Error& error) {
            EXPECT_EQ(std::string(error.what()), list.refusal + ": " + dir_.Path(list.name));
            EXPECT_TRUE(error.EndsInPath()) << list.name;
        }
    }
    WriteBytes(dir_.Path("benutzer.csv"), kUsers);
    velmora::ImportUsers(dir_.Path("benutzer.csv"), list_);
    EXPECT_EQ(list_.Table().Cell(8, 2), "CN=Se\xe1n O'Neil,OU=B");
}

TEST(ScriptPath, PowerShellRunsOnlyAPathEndingInPs1InAnyCase)
{
    for (const std::string_view path : {"a.ps1", "A.PS1", "a.Ps1", "c:\\Skripte\\velmora.ps1", ".ps1"})
        EXPECT_TRUE(velmora::IsPowerShellScriptPath(path)) << path;
    for (const std::string_view path : {"a.vbs", "a.ps1.vbs", "a.ps1 ", "ps1", "a.ps", "a.ps2", ""})
        EXPECT_FALSE(velmora::IsPowerShellScriptPath(path)) << path;
}

}  // namespace
