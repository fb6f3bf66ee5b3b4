// The written scripts run by Wine's real script engine against a real
// directory server (Samba as an Active Directory domain controller on
// loopback), reached through the bridge in place of ADSI. What the server
// holds afterwards is read back over LDAP and compared with the list.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "directory_testing/bridged_script.h"
#include "directory_testing/test_directory.h"
#include "rtl/wide_text.h"
#include "test_support/files.h"
#include "velmora/core/imported_user_list.h"
#include "velmora/core/update_script_writer.h"

namespace {

using directory_testing::Account;
using directory_testing::BridgedRun;
using directory_testing::Describe;
using directory_testing::UserAttributes;
using velmora::ScriptStyle;

constexpr std::string_view kHeader = "Name;Vorname;Titel;Abteilung;Telefon;Mobil;Fax;Bemerkung;DN\r\n";

// A user of a list: its line (UTF-8), its distinguished name, and what the
// directory must hold afterwards.
struct ListUser {
    std::string line;
    std::wstring dn;
    UserAttributes expected;
    bool fitsAnsi = true;  // else only the Unicode lists hold it
};

std::wstring Repeated(wchar_t c, std::size_t count)
{
    return std::wstring(count, c);
}

std::string Utf8(const std::wstring& text)
{
    return rtl::WideToUtf8(text);
}

// The users no list and no directory has an easy time with.
std::vector<ListUser> AwkwardUsers()
{
    const std::wstring ou = L",OU=Benutzer,DC=firma,DC=de";
    const std::wstring x64 = Repeated(L'x', 64);
    const std::wstring x128 = Repeated(L'y', 128);
    return {
        {"Wróbel;Łukasz;王 🚀;Logistik;;;;;CN=Łukasz Wróbel" + Utf8(ou),
         L"CN=\u0141ukasz Wr\u00f3bel" + ou,
         {{L"sn", L"Wr\u00f3bel"}, {L"givenname", L"\u0141ukasz"}, {L"title", L"\u738b \U0001F680"},
          {L"department", L"Logistik"}},
         false},
        // 126 units and a character beyond U+FFFF, which counts twice.
        {"Rakete;Ida;" + Utf8(Repeated(L'r', 126)) + "🚀;;;;;;CN=Ida Rakete" + Utf8(ou),
         L"CN=Ida Rakete" + ou,
         {{L"sn", L"Rakete"}, {L"givenname", L"Ida"}, {L"title", Repeated(L'r', 126) + L"\U0001F680"}},
         false},
        {"Meier;Jan;;IT/Support;+49 30 1;;;;CN=Jan Meier/Nord" + Utf8(ou),
         L"CN=Jan Meier/Nord" + ou,
         {{L"sn", L"Meier"}, {L"givenname", L"Jan"}, {L"department", L"IT/Support"},
          {L"telephonenumber", L"+49 30 1"}}},
        {"Lehmann;Maria;;;;;;;CN=Lehmann\\, Maria" + Utf8(ou), L"CN=Lehmann\\, Maria" + ou,
         {{L"sn", L"Lehmann"}, {L"givenname", L"Maria"}}},
        {"Plus;Paul;;;;;;;CN=Paul\\+Plus" + Utf8(ou), L"CN=Paul\\+Plus" + ou,
         {{L"sn", L"Plus"}, {L"givenname", L"Paul"}}},
        {"Raute;Rita;;;;;;;CN=\\#Rita Raute" + Utf8(ou), L"CN=\\#Rita Raute" + ou,
         {{L"sn", L"Raute"}, {L"givenname", L"Rita"}}},
        // Quotes in the name and in a quoted cell, a semicolon in a quoted
        // cell, trailing blanks kept inside quotes.
        {"\"Weiß  \";Sean \"K\" Jo;\"Leiter \"Nord\" Vertrieb\";\"Vertrieb; Innendienst\";;;;;"
         "CN=Sean \\\"Kurz\\\" Wei\u00df" + Utf8(ou),
         L"CN=Sean \\\"Kurz\\\" Wei\u00df" + ou,
         {{L"sn", L"Wei\u00df  "}, {L"givenname", L"Sean \"K\" Jo"}, {L"title", L"Leiter \"Nord\" Vertrieb"},
          {L"department", L"Vertrieb; Innendienst"}}},
        // Every value exactly at the directory's limit.
        {Utf8(x64) + ";" + Utf8(x64) + ";" + Utf8(x128) + ";" + Utf8(x64) + ";" + Utf8(x64) + ";" + Utf8(x64) +
             ";" + Utf8(x64) + ";;CN=Grenze" + Utf8(ou),
         L"CN=Grenze" + ou,
         {{L"sn", x64}, {L"givenname", x64}, {L"title", x128}, {L"department", x64}, {L"telephonenumber", x64},
          {L"mobile", x64}, {L"facsimiletelephonenumber", x64}}},
        // Its optional attributes were never set: clearing them is no error.
        {"Neu;;;;;;;;CN=Nie Gesetzt" + Utf8(ou), L"CN=Nie Gesetzt" + ou, {{L"sn", L"Neu"}}},
    };
}

enum class ListEncoding { kAnsi, kUtf8, kUtf16 };

// The list of `users` in `encoding`; the ANSI list leaves out who does not fit.
std::string ListBytes(const std::vector<ListUser>& users, ListEncoding encoding)
{
    std::string text(kHeader);
    for (const ListUser& user : users)
        if (user.fitsAnsi || encoding != ListEncoding::kAnsi) text += user.line + "\r\n";
    switch (encoding) {
    case ListEncoding::kAnsi:
        return rtl::FromWide(1252, rtl::Utf8ToWide(text));
    case ListEncoding::kUtf8:
        return text;
    case ListEncoding::kUtf16: {
        const std::wstring wide = L"\uFEFF" + rtl::Utf8ToWide(text);
        return std::string(reinterpret_cast<const char*>(wide.data()), wide.size() * sizeof(wchar_t));
    }
    }
    return {};
}

// What every user holds before a run: a value in each attribute, none of
// them the list's.
UserAttributes EarlierValues()
{
    UserAttributes earlier;
    for (const std::wstring& name : directory_testing::kListAttributes) earlier[name] = L"vorher " + name;
    return earlier;
}

// The users of a list as the window's table shows them, and what the
// directory must hold for each: a cell's text, or nothing for an empty cell.
std::vector<ListUser> UsersOfTable(const velmora::UserTable& table)
{
    std::vector<ListUser> users;
    for (int row = 1; row < table.RowCount(); ++row) {
        const velmora::UserTable::RowCells cells = table.Row(row);
        ListUser user{{}, rtl::TextToWide(table.Encoding(), cells[8]), {}};
        for (std::size_t column = 0; column < 7; ++column)
            if (!cells[column].empty())
                user.expected[directory_testing::kListAttributes[column]] =
                    rtl::TextToWide(table.Encoding(), cells[column]);
        users.push_back(user);
    }
    return users;
}

class DirectoryTest : public testing::Test {
protected:
    // Imports the list and writes the script in `style`; returns its text.
    std::string Script(std::string_view listBytes, ScriptStyle style, velmora::ImportedUserList& list)
    {
        test_support::WriteBytes(dir_.Path("benutzer.csv"), listBytes);
        velmora::ImportUsers(dir_.Path("benutzer.csv"), list);
        velmora::WriteUpdateScript(list.Table(), dir_.Path("velmora.vbs"), style);
        return test_support::ReadBytes(dir_.Path("velmora.vbs"));
    }

    BridgedRun Run(const std::string& script, const Account& account)
    {
        return directory_testing::RunBridged(script, account, dir_.Root());
    }

    // Each user with earlier values in every attribute, but a user that the
    // list gives its surname alone, which never had the others.
    void SetUpUsers(const std::vector<ListUser>& users)
    {
        for (const ListUser& user : users)
            directory_.SetUpUser(user.dn, user.expected.size() == 1 ? user.expected : EarlierValues());
    }

    directory_testing::TestDirectory directory_;
    test_support::TempDir dir_;
};

TEST_F(DirectoryTest, EveryUserHoldsItsCellsAfterEitherStyleFromEveryEncoding)
{
    struct ListCase {
        const char* name;
        std::string bytes;
        std::vector<ListUser> users;  // empty: the users of the list's table
    };
    const std::string examples = PROJECT_SOURCE_DIR "/examples/";
    const std::vector<ListCase> lists{
        {"benutzer.csv", test_support::ReadBytes(examples + "benutzer.csv"), {}},
        {"benutzer-utf8.csv", test_support::ReadBytes(examples + "benutzer-utf8.csv"), {}},
        {"awkward ANSI", ListBytes(AwkwardUsers(), ListEncoding::kAnsi), {}},
        {"awkward UTF-8", ListBytes(AwkwardUsers(), ListEncoding::kUtf8), AwkwardUsers()},
        {"awkward UTF-16", ListBytes(AwkwardUsers(), ListEncoding::kUtf16), AwkwardUsers()},
    };
    for (const ListCase& list : lists) {
        for (const ScriptStyle style : {ScriptStyle::kStopAtFirstError, ScriptStyle::kContinueOnError}) {
            const bool continues = style == ScriptStyle::kContinueOnError;
            SCOPED_TRACE(std::string(list.name) + (continues ? ", weiter bei Fehlern" : ", Fensterskript"));
            velmora::ImportedUserList imported;
            const std::string script = Script(list.bytes, style, imported);
            const velmora::UserTable& table = imported.Table();
            std::vector<ListUser> users = list.users;
            if (users.empty()) {
                // The ANSI list holds only those awkward users that fit.
                if (std::string_view(list.name) == "awkward ANSI") {
                    for (const ListUser& user : AwkwardUsers())
                        if (user.fitsAnsi) users.push_back(user);
                } else {
                    users = UsersOfTable(table);
                }
            }
            ASSERT_EQ(users.size(), static_cast<std::size_t>(table.RowCount() - 1));
            SetUpUsers(users);

            // The unattended script runs as a normal account with the right
            // to change users under OU=Benutzer, the window's as an administrator.
            const BridgedRun run = continues ? Run(script, directory_.ServiceAccount())
                                             : Run(directory_testing::WithEndMarker(script),
                                                   directory_.Administrator());
            ASSERT_FALSE(run.output.empty()) << Describe(run);
            EXPECT_EQ(run.exitCode, 0u) << Describe(run);
            EXPECT_EQ(run.output.back(),
                      continues ? "Fertig: " + std::to_string(users.size()) + " Benutzer aktualisiert, 0 mit Fehlern."
                                : std::string(directory_testing::kEndMarker))
                << Describe(run);
            for (const ListUser& user : users)
                EXPECT_EQ(directory_.ReadUser(user.dn), user.expected) << rtl::WideToUtf8(user.dn);
        }
    }
}

// A line of a list with the surname and the given name of a user under
// OU=`unit`, and that user's distinguished name.
struct SimpleUser {
    std::string line;
    std::wstring dn;
};
SimpleUser User(std::string_view surname, std::string_view givenName, std::string_view title = "Neu",
                std::string_view unit = "Benutzer")
{
    const std::string dn = "CN=" + std::string(givenName) + " " + std::string(surname) + ",OU=" + std::string(unit) +
                           ",DC=firma,DC=de";
    return {std::string(surname) + ";" + std::string(givenName) + ";" + std::string(title) + ";;;;;;" + dn + "\r\n",
            rtl::Utf8ToWide(dn)};
}

UserAttributes Updated(std::string_view surname, std::string_view givenName, std::string_view title = "Neu")
{
    return {{L"sn", rtl::Utf8ToWide(surname)}, {L"givenname", rtl::Utf8ToWide(givenName)},
            {L"title", rtl::Utf8ToWide(title)}};
}

TEST_F(DirectoryTest, TheWindowsScriptStopsAtAUserThatDoesNotExist)
{
    const SimpleUser first = User("Erster", "Eva");
    const SimpleUser second = User("Zweiter", "Zoe");
    const SimpleUser missing = User("Fehlt", "Fritz");
    const SimpleUser after = User("Danach", "Dora");
    for (const SimpleUser* user : {&first, &second, &after}) directory_.SetUpUser(user->dn, EarlierValues());

    velmora::ImportedUserList list;
    const std::string script = Script(std::string(kHeader) + first.line + second.line + missing.line + after.line,
                                      ScriptStyle::kStopAtFirstError, list);
    const BridgedRun run = Run(directory_testing::WithEndMarker(script), directory_.Administrator());

    EXPECT_EQ(directory_.ReadUser(first.dn), Updated("Erster", "Eva"));
    EXPECT_EQ(directory_.ReadUser(second.dn), Updated("Zweiter", "Zoe"));
    EXPECT_EQ(directory_.ReadUser(after.dn), EarlierValues());
    // The engine ended the script at the failed bind: nothing came after it.
    ASSERT_FALSE(run.record.empty());
    EXPECT_EQ(run.record.back(), "GetObject\t" + rtl::WideToUtf8(missing.dn) + "\t\t0x80072030") << Describe(run);
    EXPECT_EQ(std::count(run.output.begin(), run.output.end(), std::string(directory_testing::kEndMarker)), 0)
        << Describe(run);
}

TEST_F(DirectoryTest, TheUnattendedScriptNamesEachUserTheServerRefusesAndChangesNothingOfIt)
{
    const SimpleUser first = User("Erster", "Eva");
    const SimpleUser missing = User("Fehlt", "Fritz");
    const std::string longTitle(129, 't');
    const SimpleUser tooLong = User("Lang", "Lena", longTitle);
    const SimpleUser protectedUser = User("Chef", "Carl", "Neu", "Leitung");
    const SimpleUser noName{";Nora;;;;;;;CN=Nora Ohne,OU=Benutzer,DC=firma,DC=de\r\n",
                            L"CN=Nora Ohne,OU=Benutzer,DC=firma,DC=de"};
    const SimpleUser last = User("Letzter", "Lutz");
    for (const SimpleUser* user : {&first, &tooLong, &protectedUser, &noName, &last})
        directory_.SetUpUser(user->dn, EarlierValues());

    velmora::ImportedUserList list;
    const std::string script = Script(std::string(kHeader) + first.line + missing.line + tooLong.line +
                                          protectedUser.line + noName.line + last.line,
                                      ScriptStyle::kContinueOnError, list);
    const BridgedRun run = Run(script, directory_.ServiceAccount());

    EXPECT_EQ(run.exitCode, 1u) << Describe(run);
    EXPECT_EQ(directory_.ReadUser(first.dn), Updated("Erster", "Eva"));
    EXPECT_EQ(directory_.ReadUser(last.dn), Updated("Letzter", "Lutz"));
    for (const SimpleUser* refused : {&tooLong, &protectedUser, &noName})
        EXPECT_EQ(directory_.ReadUser(refused->dn), EarlierValues()) << rtl::WideToUtf8(refused->dn);

    // One line per refused user: its list line, its name, the server's text
    // and the error number as ADSI raises it.
    struct Expected {
        int listLine;
        const SimpleUser* user;
        const char* number;
    };
    std::vector<std::string> failures;
    for (const std::string& line : run.output)
        if (line.starts_with("Fehler in Zeile ")) failures.push_back(line);
    const Expected expected[] = {
        {3, &missing, "(0x80072030)"},
        {4, &tooLong, "(0x8007200B)"},
        {5, &protectedUser, "(0x80072098)"},
        {6, &noName, "(0x8007200B)"},
    };
    ASSERT_EQ(failures.size(), std::size(expected)) << Describe(run);
    for (std::size_t i = 0; i < failures.size(); ++i) {
        const std::string start = "Fehler in Zeile " + std::to_string(expected[i].listLine) + " (" +
                                  rtl::WideToUtf8(expected[i].user->dn) + "): ";
        EXPECT_TRUE(failures[i].starts_with(start)) << failures[i];
        EXPECT_TRUE(failures[i].ends_with(expected[i].number)) << failures[i];
        // The server's own text, not the script's fallback.
        EXPECT_GT(failures[i].size(), start.size() + std::string_view(expected[i].number).size() + 1) << failures[i];
        EXPECT_EQ(failures[i].find("Unbekannter Fehler"), std::string::npos) << failures[i];
    }
    EXPECT_EQ(run.output.back(), "Fertig: 2 Benutzer aktualisiert, 4 mit Fehlern.") << Describe(run);
}

// The carry-on script has no dry run: a run meant as one must not change
// anybody, so it refuses every argument before it reads anything.
TEST_F(DirectoryTest, TheUnattendedScriptRefusesEveryArgumentBeforeReadingAnything)
{
    const SimpleUser user = User("Erster", "Eva");
    directory_.SetUpUser(user.dn, EarlierValues());
    velmora::ImportedUserList list;
    const std::string script = Script(std::string(kHeader) + user.line, ScriptStyle::kContinueOnError, list);
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"/probelauf"}, std::vector<std::string>{"/PROBELAUF", "nachts"},
          std::vector<std::string>{"nachts", "/probelauf"}}) {
        const BridgedRun run =
            directory_testing::RunBridged(script, directory_.ServiceAccount(), dir_.Root(), arguments);
        EXPECT_EQ(run.exitCode, 2u) << Describe(run);
        EXPECT_EQ(run.output, std::vector<std::string>{"Dieses Skript kennt keine Parameter und keinen Probelauf: " +
                                                       arguments.front()});
        EXPECT_EQ(run.record, std::vector<std::string>{});
    }
    EXPECT_EQ(directory_.ReadUser(user.dn), EarlierValues());
}

// What the scripts may rely on from the bridge, as from ADSI: Get reads
// what the server holds and raises 0x8000500D for an attribute that is not
// set; clearing an attribute that is not set is no error; nothing reaches
// the server before SetInfo.
TEST_F(DirectoryTest, TheBridgeReadsAndWritesAsAdsiDoes)
{
    const std::wstring dn = L"CN=Bruno Br\u00fccke,OU=Benutzer,DC=firma,DC=de";
    directory_.SetUpUser(dn, {{L"sn", L"Br\u00fccke"}, {L"title", L"Pr\u00fcfer \u738b"}});
    const std::string script =
        "On Error Resume Next\r\n"
        "Set objUser = GetObject(\"LDAP://CN=Bruno Br\xfc" "cke,OU=Benutzer,DC=firma,DC=de\")\r\n"
        // The engine's output cannot show 王; the script compares.
        "If objUser.Get(\"title\") = \"Pr\xfc" "fer \" & ChrW(29579) Then WScript.Echo \"title gleich\"\r\n"
        "value = objUser.Get(\"mobile\")\r\n"
        "WScript.Echo \"mobile \" & Hex(Err.Number)\r\n"
        "Err.Clear\r\n"
        "objUser.Put \"title\", \"Neu\"\r\n"
        "objUser.PutEx 1, \"mobile\", 0\r\n"
        "WScript.Echo \"cache \" & objUser.Get(\"title\")\r\n"
        "objUser.SetInfo\r\n"
        "WScript.Echo \"SetInfo \" & Hex(Err.Number)\r\n"
        "Set missing = GetObject(\"LDAP://CN=Niemand,OU=Benutzer,DC=firma,DC=de\")\r\n"
        "WScript.Echo \"GetObject \" & Hex(Err.Number)\r\n";
    const BridgedRun run = Run(directory_testing::WithEndMarker(script), directory_.Administrator());
    EXPECT_EQ(run.output, (std::vector<std::string>{"title gleich", "mobile 8000500D", "cache Neu",
                                                    "SetInfo 0", "GetObject 80072030",
                                                    std::string(directory_testing::kEndMarker)}))
        << Describe(run);
    EXPECT_EQ(directory_.ReadUser(dn), (UserAttributes{{L"sn", L"Br\u00fccke"}, {L"title", L"Neu"}}));
}

}  // namespace
