#include "velmora/update_script_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "rtl/error.h"
#include "test_support/files.h"
#include "test_support/small_volume.h"

namespace {

constexpr const char* kConstantLine = "Const ADS_PROPERTY_CLEAR = 1\r\n";

class UpdateScriptWriter : public testing::Test {
protected:
    std::string Write()
    {
        velmora::WriteUpdateScript(table_, path_);
        return test_support::ReadBytes(path_);
    }

    void SetRow(int row, const velmora::UserTable::RowCells& cells) { table_.SetRow(row, cells); }

    test_support::TempDir dir_;
    std::string path_ = dir_.Path("velmora.vbs");
    velmora::UserTable table_;
};

TEST_F(UpdateScriptWriter, WritesOneBlockPerUserInRowOrder)
{
    table_.SetRowCount(3);
    SetRow(0, {"Name", "Vorname", "Titel", "Abteilung", "Telefon", "Mobil", "Fax", "Bemerkung", "DN"});
    SetRow(1, {"M\xfcller", "Hans", "Leiter Einkauf", "Einkauf", "+49 30 100", "+49 170 1", "+49 30 109",
               "geheim", "CN=Hans M\xfcller,OU=Benutzer,DC=firma,DC=de"});
    SetRow(2, {"Schmidt", "", "", "IT", "", "", "", "", "CN=Anna Schmidt,OU=Benutzer,DC=firma,DC=de"});
    EXPECT_EQ(Write(), std::string(kConstantLine) +
                           "Set objUser = GetObject(\"LDAP://CN=Hans M\xfcller,OU=Benutzer,DC=firma,DC=de\")\r\n"
                           "wscript.echo \"Hans M\xfcller\"\r\n"
                           "objUser.Put \"givenName\", \"Hans\"\r\n"
                           "objUser.Put \"sn\", \"M\xfcller\"\r\n"
                           "objUser.Put \"title\", \"Leiter Einkauf\"\r\n"
                           "objUser.Put \"Department\", \"Einkauf\"\r\n"
                           "objUser.Put \"telephoneNumber\", \"+49 30 100\"\r\n"
                           "objUser.Put \"mobile\", \"+49 170 1\"\r\n"
                           "objUser.Put \"facsimileTelephoneNumber\", \"+49 30 109\"\r\n"
                           "objUser.SetInfo\r\n"
                           "\r\n"
                           "Set objUser = GetObject(\"LDAP://CN=Anna Schmidt,OU=Benutzer,DC=firma,DC=de\")\r\n"
                           "wscript.echo \" Schmidt\"\r\n"
                           "objUser.PutEx ADS_PROPERTY_CLEAR, \"givenname\", 0\r\n"
                           "objUser.Put \"sn\", \"Schmidt\"\r\n"
                           "objUser.PutEx ADS_PROPERTY_CLEAR, \"title\", 0\r\n"
                           "objUser.Put \"Department\", \"IT\"\r\n"
                           "objUser.PutEx ADS_PROPERTY_CLEAR, \"TelephoneNumber\", 0\r\n"
                           "objUser.PutEx ADS_PROPERTY_CLEAR, \"mobile\", 0\r\n"
                           "objUser.PutEx ADS_PROPERTY_CLEAR, \"facsimileTelephoneNumber\", 0\r\n"
                           "objUser.SetInfo\r\n"
                           "\r\n");
}

TEST_F(UpdateScriptWriter, AnAllEmptyRowStillGivesAFullBlock)
{
    // The fresh table: a header row and one empty row.
    EXPECT_EQ(Write(), std::string(kConstantLine) +
                           "Set objUser = GetObject(\"LDAP://\")\r\n"
                           "wscript.echo \" \"\r\n"
                           "objUser.PutEx ADS_PROPERTY_CLEAR, \"givenname\", 0\r\n"
                           "objUser.Put \"sn\", \"\"\r\n"
                           "objUser.PutEx ADS_PROPERTY_CLEAR, \"title\", 0\r\n"
                           "objUser.PutEx ADS_PROPERTY_CLEAR, \"department\", 0\r\n"
                           "objUser.PutEx ADS_PROPERTY_CLEAR, \"TelephoneNumber\", 0\r\n"
                           "objUser.PutEx ADS_PROPERTY_CLEAR, \"mobile\", 0\r\n"
                           "objUser.PutEx ADS_PROPERTY_CLEAR, \"facsimileTelephoneNumber\", 0\r\n"
                           "objUser.SetInfo\r\n"
                           "\r\n");
}

TEST_F(UpdateScriptWriter, AHeaderOnlyTableGivesTheConstantLineAlone)
{
    table_.SetRowCount(1);
    table_.SetCell(0, 0, "Name");
    EXPECT_EQ(Write(), kConstantLine);
}

TEST_F(UpdateScriptWriter, DoublesQuotesSoEveryValueStaysOneLiteral)
{
    SetRow(1, {"O\"Neil", "\"Jo\"", "a\"\"b", "", "", "", "", "", "CN=\"Q\",DC=de"});
    const std::string script = Write();
    EXPECT_NE(script.find("GetObject(\"LDAP://CN=\"\"Q\"\",DC=de\")\r\n"), std::string::npos);
    EXPECT_NE(script.find("wscript.echo \"\"\"Jo\"\" O\"\"Neil\"\r\n"), std::string::npos);
    EXPECT_NE(script.find("objUser.Put \"givenName\", \"\"\"Jo\"\"\"\r\n"), std::string::npos);
    EXPECT_NE(script.find("objUser.Put \"sn\", \"O\"\"Neil\"\r\n"), std::string::npos);
    EXPECT_NE(script.find("objUser.Put \"title\", \"a\"\"\"\"b\"\r\n"), std::string::npos);
}

TEST_F(UpdateScriptWriter, EscapesEachUnescapedSlashOfTheDistinguishedName)
{
    const std::pair<const char*, const char*> table[] = {
        {"CN=IT/Support,OU=Benutzer,DC=firma,DC=de", "CN=IT\\/Support,OU=Benutzer,DC=firma,DC=de"},
        {"CN=a/b/c", "CN=a\\/b\\/c"},
        {"CN=a\\/b", "CN=a\\/b"},
        {"CN=a\\\\/b", "CN=a\\\\\\/b"},
        {"CN=a\\\\\\/b", "CN=a\\\\\\/b"},
        {"/", "\\/"},
        {"CN=M\xfcller\\, Hans", "CN=M\xfcller\\, Hans"},
    };
    for (const auto& [name, bound] : table) {
        table_.SetCell(8, 1, name);
        const std::string script = Write();
        EXPECT_NE(script.find(std::string("GetObject(\"LDAP://") + bound + "\")\r\n"), std::string::npos) << name;
    }
}

TEST_F(UpdateScriptWriter, NeverWritesColumnSeven)
{
    table_.SetCell(7, 1, "VERTRAULICH");
    EXPECT_EQ(Write().find("VERTRAULICH"), std::string::npos);
}

TEST_F(UpdateScriptWriter, ReplacesAnEarlierScript)
{
    table_.SetRowCount(3);
    Write();
    table_.SetRowCount(1);
    EXPECT_EQ(Write(), kConstantLine);
}

TEST_F(UpdateScriptWriter, AFullDiskKeepsTheEarlierScriptAndLeavesNothingElse)
{
    const std::string volume = dir_.Path("klein");
    std::filesystem::create_directory(test_support::FsPath(volume));
    const test_support::SmallVolume small(volume, 64 * 1024);
    if (!small.Mounted()) GTEST_SKIP() << "mounting a tmpfs needs root";
    const std::string script = volume + "/velmora.vbs";
    test_support::WriteBytes(script, kConstantLine);
    table_.SetRowCount(1000);  // some 400 KiB of script

    try {
        velmora::WriteUpdateScript(table_, script);
        FAIL() << "no error";
    } catch (const rtl::IoError& error) {
        EXPECT_STREQ(error.what(), "Zu wenig Speicherplatz");
    }
    EXPECT_EQ(test_support::ReadBytes(script), kConstantLine);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(test_support::FsPath(volume)), {}), 1);
}

TEST_F(UpdateScriptWriter, AFolderWhereTheScriptShouldGoIsAccessDenied)
{
    std::filesystem::create_directory(test_support::FsPath(path_));
    try {
        velmora::WriteUpdateScript(table_, path_);
        FAIL() << "no error";
    } catch (const rtl::IoError& error) {
        EXPECT_EQ(error.Code(), 5);
        EXPECT_STREQ(error.what(), "Dateizugriff verweigert");
    }
}

}  // namespace
