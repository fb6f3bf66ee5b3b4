#include "velmora/core/imported_user_list.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "rtl/error.h"
#include "test_support/files.h"
#include "velmora/core/script_path.h"

namespace {

using test_support::ReadBytes;
using test_support::WriteBytes;

constexpr std::string_view kHeader = "Name;Vorname;Titel;Abteilung;Telefon;Mobil;Fax;Bemerkung;DN\r\n";
const std::string kUsers = std::string(kHeader) + "M\xfcller;J\xfcrgen;;;;;;;CN=J\xfcrgen M\xfcller,OU=B\r\n"
                                                  "O'Neil;Se\xe1n;;IT;;;;;CN=Se\xe1n O'Neil,OU=B\r\n";

class ImportedUserList : public testing::Test {
protected:
    std::optional<rtl::Error> Import(std::string_view name, std::string_view content)
    {
        WriteBytes(dir_.Path(name), content);
        return list_.Import(dir_.Path(name));
    }

    test_support::TempDir dir_;
    velmora::ImportedUserList list_;
};

TEST_F(ImportedUserList, AListWithUsersIsTakenWithoutAWord)
{
    EXPECT_EQ(Import("benutzer.csv", kUsers), std::nullopt);
    EXPECT_EQ(list_.Table().RowCount(), 3);
    EXPECT_EQ(list_.Marks().Line(), "2 Benutzer, keine Zeile markiert");
}

// An empty list leaves the table as it was, a header alone its line as an
// ordinary row; both are named as lists without users.
TEST_F(ImportedUserList, AListWithoutAUserRowIsNamedAsSuch)
{
    ASSERT_EQ(Import("benutzer.csv", kUsers), std::nullopt);
    const struct {
        const char* name;
        std::string content;
        int rowsAfter;
    } cases[] = {{"leer.csv", "", 3}, {"nur-strg-z.csv", "\x1a", 3}, {"kopfzeile.csv", std::string(kHeader), 1}};
    for (const auto& list : cases) {
        const std::optional<rtl::Error> refusal = Import(list.name, list.content);
        ASSERT_TRUE(refusal) << list.name;
        EXPECT_STREQ(refusal->what(), ("Die Benutzerliste enth\xc3\xa4lt keine Benutzer: " + dir_.Path(list.name)).c_str());
        EXPECT_TRUE(refusal->EndsInPath());
        EXPECT_EQ(list_.Table().RowCount(), list.rowsAfter) << list.name;
    }
    EXPECT_EQ(list_.Marks().Line(), "");
    EXPECT_THROW(list_.WriteScript(dir_.Path("velmora.vbs"), ""), rtl::Error);
}

// A run's record of previous values would give a script that sets each
// user's surname to its DN: it is refused and the table keeps its list.
TEST_F(ImportedUserList, ARecordOfPreviousValuesIsRefusedAndChangesNothing)
{
    ASSERT_EQ(Import("benutzer.csv", kUsers), std::nullopt);
    const std::string record = "DN;Attribut;Vorher;Geschrieben\r\n\"CN=Anna Alt,OU=IT\";\"title\";\"a\";\"b\"\r\n";
    for (const std::string& bytes : {"\xef\xbb\xbf" + record, record}) {
        try {
            (void)Import("velmora-vorher.csv", bytes);
            ADD_FAILURE() << "taken for a user list";
        } catch (const rtl::Error& error) {
            EXPECT_EQ(std::string(error.what()), "Das ist eine Liste der vorherigen Werte, keine Benutzerliste: " +
                                                     dir_.Path("velmora-vorher.csv"));
            EXPECT_TRUE(error.EndsInPath());
        }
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
    ASSERT_EQ(Import("benutzer.csv", kUsers), std::nullopt);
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
    ASSERT_EQ(Import("leer.csv", std::string(kHeader) + "\r\n;;;\r\n"), std::nullopt);
    EXPECT_THROW(list_.WriteScript(dir_.Path("velmora.ps1"), ""), rtl::Error);
    EXPECT_EQ(list_.WriteScript(dir_.Path("velmora.vbs"), "").summary.users, 2);
}

TEST_F(ImportedUserList, NoScriptOfEitherKindReplacesTheList)
{
    ASSERT_EQ(Import("liste.ps1", kUsers), std::nullopt);
    try {
        list_.WriteScript(dir_.Path("liste.ps1"), "");
        ADD_FAILURE() << "the list replaced";
    } catch (const rtl::Error& error) {
        EXPECT_EQ(std::string(error.what()),
                  "Das Skript w\xc3\xbcrde die Benutzerliste \xc3\xbc" "berschreiben: " + dir_.Path("liste.ps1"));
    }
    EXPECT_EQ(ReadBytes(dir_.Path("liste.ps1")), kUsers);
}

TEST(ScriptPath, PowerShellRunsOnlyAPathEndingInPs1InAnyCase)
{
    for (const std::string_view path : {"a.ps1", "A.PS1", "a.Ps1", "c:\\Skripte\\velmora.ps1", ".ps1"})
        EXPECT_TRUE(velmora::IsPowerShellScriptPath(path)) << path;
    for (const std::string_view path : {"a.vbs", "a.ps1.vbs", "a.ps1 ", "ps1", "a.ps", "a.ps2", ""})
        EXPECT_FALSE(velmora::IsPowerShellScriptPath(path)) << path;
}

}  // namespace
