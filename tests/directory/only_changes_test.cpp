// The script that changes only what differs (velmora-cli --nur-aenderungen),
// run by Wine's script engine against the real directory server through the
// bridge: which calls reach the directory, what it holds afterwards, what the
// script reports, and the list of previous values it keeps.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "directory_testing/bridged_script.h"
#include "directory_testing/test_directory.h"
#include "rtl/command_line.h"
#include "rtl/wide_text.h"
#include "test_support/files.h"
#include "velmora/cli/converter.h"

namespace {

using directory_testing::BridgedRun;
using directory_testing::Describe;
using directory_testing::UserAttributes;

constexpr std::string_view kHeader = "Name;Vorname;Titel;Abteilung;Telefon;Mobil;Fax;Bemerkung;DN";

// A user of a list: its line (UTF-8, without the line end), its name, what
// the directory holds before the run and what it must hold after it.
struct ListUser {
    std::string line;
    std::wstring dn;
    UserAttributes before;
    UserAttributes after;
};

std::string Utf8(const std::wstring& text)
{
    return rtl::WideToUtf8(text);
}

// The calls of a run that write: Put, PutEx and SetInfo.
std::vector<std::string> Writes(const BridgedRun& run)
{
    std::vector<std::string> writes;
    for (const std::string& call : run.record)
        if (call.starts_with("Put") || call.starts_with("SetInfo")) writes.push_back(call);
    return writes;
}

// A recorded write: call, distinguished name, what it names, outcome.
std::string Call(std::string_view call, const std::wstring& dn, const std::wstring& what = {},
                 std::string_view outcome = "0x00000000")
{
    return std::string(call) + "\t" + Utf8(dn) + "\t" + Utf8(what) + "\t" + std::string(outcome);
}

// The lines that name changes: "Zeile N (DN): attribute "old" -> "new"".
std::vector<std::string> ChangeLines(const BridgedRun& run)
{
    std::vector<std::string> lines;
    for (const std::string& line : run.output)
        if (line.starts_with("Zeile ")) lines.push_back(line);
    return lines;
}

class OnlyChanges : public testing::Test {
protected:
    // Converts the list (UTF-8) with velmora-cli --nur-aenderungen; returns the script.
    std::string Script(const std::vector<ListUser>& users)
    {
        std::string list = std::string(kHeader) + "\r\n";
        for (const ListUser& user : users) list += user.line + "\r\n";
        test_support::WriteBytes(dir_.Path("benutzer.csv"), list);
        return Converted(dir_.Path("benutzer.csv"));
    }

    std::string Converted(const std::string& listPath)
    {
        const std::string scriptPath = dir_.Path("velmora.vbs");
        const velmora::ConverterResult result = velmora::RunConverter(
            rtl::CommandLine({"velmora-cli", "--nur-aenderungen", listPath, scriptPath}));
        EXPECT_EQ(result.exitCode, 0) << result.error;
        return test_support::ReadBytes(scriptPath);
    }

    void SetUp(const std::vector<ListUser>& users)
    {
        for (const ListUser& user : users) directory_.SetUpUser(user.dn, user.before);
    }

    BridgedRun Run(const std::string& script, const std::string& folder, const std::vector<std::string>& arguments = {})
    {
        return directory_testing::RunBridged(script, directory_.ServiceAccount(), folder, arguments);
    }

    // The files in `folder` whose names the previous-values rule gives.
    std::vector<std::string> PreviousValueLists(const std::string& folder) const
    {
        static const std::regex kName("lauf-vorher-20[0-9]{6}-[0-9]{6}\\.csv");
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(test_support::FsPath(folder))) {
            const std::string name = Utf8(entry.path().filename().wstring());
            if (std::regex_match(name, kName))
                found.push_back(name);
            else
                EXPECT_EQ(name.find("vorher"), std::string::npos) << name;
        }
        return found;
    }

    directory_testing::TestDirectory directory_;
    test_support::TempDir dir_;
};

const std::wstring kUnit = L",OU=Benutzer,DC=firma,DC=de";

// The three users that differ from the list: in case only, by a trailing
// blank, by an attribute to clear; and two that do not, with the awkward
// values that must compare equal: characters outside the code page (ChrW),
// a slash in the name, quotes, an attribute that is not set for an empty cell.
std::vector<ListUser> ThreeOfFiveDiffer(const std::wstring& prefix)
{
    const std::wstring ou = L",OU=IT/Support" + kUnit;
    const std::wstring same = L"CN=" + prefix + L" \u0141ukasz Wr\u00f3bel" + ou;
    const std::wstring caseOnly = L"CN=" + prefix + L" Klein" + kUnit;
    const std::wstring blank = L"CN=" + prefix + L" Blank" + kUnit;
    const std::wstring clear = L"CN=" + prefix + L" Leer" + kUnit;
    const std::wstring quotes = L"CN=" + prefix + L" Zitat" + kUnit;
    const UserAttributes sameValues{{L"sn", L"Wr\u00f3bel"},
                                    {L"givenname", L"\u0141ukasz"},
                                    {L"title", L"\u738b \U0001F680"},
                                    {L"department", L"IT/Support"}};
    const UserAttributes quoteValues{{L"sn", L"Zitat  "}, {L"givenname", L"Sean \"K\" Jo"},
                                     {L"title", L"Leiter \"Nord\""}, {L"department", L"Vertrieb; Innendienst"}};
    return {
        {"Wróbel;Łukasz;王 🚀;IT/Support;;;;;" + Utf8(same), same, sameValues, sameValues},
        {"Klein;Karl;Vertrieb;Einkauf;+49 30 1;;;;" + Utf8(caseOnly), caseOnly,
         {{L"sn", L"Klein"}, {L"givenname", L"Karl"}, {L"title", L"vertrieb"}, {L"department", L"Einkauf"},
          {L"telephonenumber", L"+49 30 1"}},
         {{L"sn", L"Klein"}, {L"givenname", L"Karl"}, {L"title", L"Vertrieb"}, {L"department", L"Einkauf"},
          {L"telephonenumber", L"+49 30 1"}}},
        {"Blank;Berta;;\"Einkauf \";;;;;" + Utf8(blank), blank,
         {{L"sn", L"Blank"}, {L"givenname", L"Berta"}, {L"department", L"Einkauf"}},
         {{L"sn", L"Blank"}, {L"givenname", L"Berta"}, {L"department", L"Einkauf "}}},
        {"Leer;Lea;;;;;+49 30 9;;" + Utf8(clear), clear,
         {{L"sn", L"Leer"}, {L"givenname", L"Lea"}, {L"mobile", L"+49 170 1"}, {L"facsimiletelephonenumber", L"+49 30 9"}},
         {{L"sn", L"Leer"}, {L"givenname", L"Lea"}, {L"facsimiletelephonenumber", L"+49 30 9"}}},
        {"\"Zitat  \";Sean \"K\" Jo;\"Leiter \"Nord\"\";\"Vertrieb; Innendienst\";;;;;" + Utf8(quotes), quotes,
         quoteValues, quoteValues},
    };
}

std::vector<std::string> ExpectedChangeLines(const std::vector<ListUser>& users)
{
    return {"Zeile 3 (" + Utf8(users[1].dn) + "): title \"vertrieb\" -> \"Vertrieb\"",
            "Zeile 4 (" + Utf8(users[2].dn) + "): department \"Einkauf\" -> \"Einkauf \"",
            "Zeile 5 (" + Utf8(users[3].dn) + "): mobile \"+49 170 1\" -> \"\""};
}

TEST_F(OnlyChanges, AnUnchangedListWritesNothingAndKeepsNoPreviousValues)
{
    std::vector<ListUser> users = ThreeOfFiveDiffer(L"Gleich");
    for (ListUser& user : users) user.before = user.after;
    SetUp(users);
    const BridgedRun run = Run(Script(users), dir_.Root());
    EXPECT_EQ(run.exitCode, 0u) << Describe(run);
    EXPECT_EQ(run.output, std::vector<std::string>{"Fertig: 0 Benutzer geändert, 5 unverändert, 0 mit Fehlern."})
        << Describe(run);
    EXPECT_EQ(Writes(run), std::vector<std::string>{}) << Describe(run);
    // Every user was bound and read.
    EXPECT_EQ(std::count_if(run.record.begin(), run.record.end(),
                            [](const std::string& call) { return call.starts_with("GetObject\t"); }),
              5)
        << Describe(run);
    EXPECT_TRUE(PreviousValueLists(dir_.Root()).empty());
}

TEST_F(OnlyChanges, TheDryRunReportsTheChangesAndWritesNothing)
{
    const std::vector<ListUser> users = ThreeOfFiveDiffer(L"Probe");
    SetUp(users);
    const std::string script = Script(users);
    // The switch in any letter case, anywhere among the arguments.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"/probelauf"}, std::vector<std::string>{"nachts", "/PROBELAUF", "/Probelauf"}}) {
        const BridgedRun run = Run(script, dir_.Root(), arguments);
        EXPECT_EQ(run.exitCode, 0u) << Describe(run);
        EXPECT_EQ(ChangeLines(run), ExpectedChangeLines(users)) << Describe(run);
        ASSERT_FALSE(run.output.empty());
        EXPECT_EQ(run.output.back(), "Probelauf: 3 Benutzer würden geändert, 2 unverändert, 0 mit Fehlern.")
            << Describe(run);
        EXPECT_EQ(run.output.size(), 4u) << Describe(run);
        EXPECT_EQ(Writes(run), std::vector<std::string>{}) << Describe(run);
    }
    EXPECT_TRUE(PreviousValueLists(dir_.Root()).empty());
    for (const ListUser& user : users) EXPECT_EQ(directory_.ReadUser(user.dn), user.before) << Utf8(user.dn);

    // Without it, any argument is refused before the script reads or writes
    // anything: a mistyped dry run must not become a real one.
    const BridgedRun mistyped = Run(script, dir_.Root(), {"/probelau"});
    EXPECT_EQ(mistyped.exitCode, 2u) << Describe(mistyped);
    EXPECT_EQ(mistyped.output, std::vector<std::string>{"Unbekannter Parameter: /probelau (erlaubt ist nur /probelauf)"});
    EXPECT_EQ(mistyped.record, std::vector<std::string>{});
}

TEST_F(OnlyChanges, ARealRunWritesExactlyWhatDiffersAndItsPreviousValuesTakeItBack)
{
    const std::vector<ListUser> users = ThreeOfFiveDiffer(L"Echt");
    SetUp(users);
    const BridgedRun run = Run(Script(users), dir_.Root());

    EXPECT_EQ(run.exitCode, 0u) << Describe(run);
    EXPECT_EQ(Writes(run), (std::vector<std::string>{
                               Call("Put", users[1].dn, L"title=Vertrieb"),
                               Call("SetInfo", users[1].dn),
                               Call("Put", users[2].dn, L"department=Einkauf "),
                               Call("SetInfo", users[2].dn),
                               Call("PutEx", users[3].dn, L"mobile"),
                               Call("SetInfo", users[3].dn),
                           }))
        << Describe(run);
    for (const ListUser& user : users) EXPECT_EQ(directory_.ReadUser(user.dn), user.after) << Utf8(user.dn);

    const std::vector<std::string> previous = PreviousValueLists(dir_.Root());
    ASSERT_EQ(previous.size(), 1u) << Describe(run);
    const std::string previousPath = dir_.Path(previous.front());
    std::vector<std::string> expectedOutput = ExpectedChangeLines(users);
    expectedOutput.push_back("Vorherige Werte: " + previousPath);
    expectedOutput.push_back("Fertig: 3 Benutzer geändert, 2 unverändert, 0 mit Fehlern.");
    EXPECT_EQ(run.output, expectedOutput) << Describe(run);

    // UTF-16 LE with a mark, a user list of the three changed users as they were.
    const std::wstring expectedList = L"\uFEFF" + rtl::Utf8ToWide(std::string(kHeader)) + L"\r\n" +
                                      L"\"Klein\";\"Karl\";\"vertrieb\";\"Einkauf\";\"+49 30 1\";\"\";\"\";\"\";\"" +
                                      users[1].dn + L"\"\r\n" +
                                      L"\"Blank\";\"Berta\";\"\";\"Einkauf\";\"\";\"\";\"\";\"\";\"" + users[2].dn +
                                      L"\"\r\n" + L"\"Leer\";\"Lea\";\"\";\"\";\"\";\"+49 170 1\";\"+49 30 9\";\"\";\"" +
                                      users[3].dn + L"\"\r\n";
    const std::string bytes = test_support::ReadBytes(previousPath);
    EXPECT_EQ(bytes, std::string(reinterpret_cast<const char*>(expectedList.data()),
                                 expectedList.size() * sizeof(wchar_t)));

    // Converted and run, the list puts every changed attribute back.
    const std::string back = dir_.Path("zurueck");
    std::filesystem::create_directory(test_support::FsPath(back));
    const BridgedRun undo = Run(Converted(previousPath), back);
    EXPECT_EQ(undo.exitCode, 0u) << Describe(undo);
    ASSERT_FALSE(undo.output.empty());
    EXPECT_EQ(undo.output.back(), "Fertig: 3 Benutzer geändert, 0 unverändert, 0 mit Fehlern.") << Describe(undo);
    for (const ListUser& user : users) EXPECT_EQ(directory_.ReadUser(user.dn), user.before) << Utf8(user.dn);
}

TEST_F(OnlyChanges, UsersItMustNotOrCannotChangeAreReportedAndKeepTheirValues)
{
    const std::wstring done1 = L"CN=Fertig Eins" + kUnit;
    const std::wstring noName = L"CN=Ohne Name" + kUnit;
    const std::wstring missing = L"CN=Fehlt Ganz" + kUnit;
    const std::wstring leadingBlank = L"CN=Vorn Leer" + kUnit;
    const std::wstring lineBreak = L"CN=Zeilen Umbruch" + kUnit;
    const std::wstring quoteSemicolon = L"CN=Zitat Semikolon" + kUnit;
    const std::wstring protectedUser = L"CN=Chef Carl,OU=Leitung,DC=firma,DC=de";
    const std::wstring done2 = L"CN=Fertig Zwei" + kUnit;
    const UserAttributes old{{L"sn", L"Alt"}, {L"title", L"Alt"}};
    const UserAttributes renewed{{L"sn", L"Alt"}, {L"title", L"Neu"}};
    const std::vector<ListUser> users{
        {"Alt;;Neu;;;;;;" + Utf8(done1), done1, old, renewed},
        {"Ohne;Dora;Neu;;;;;;", L"", {}, {}},
        {";Nora;Neu;;;;;;" + Utf8(noName), noName, old, old},
        {"Alt;;Neu;;;;;;" + Utf8(missing), missing, {}, {}},
        {"Alt;;Neu;;;;;;" + Utf8(leadingBlank), leadingBlank, {{L"sn", L"Alt"}, {L"department", L" IT"}},
         {{L"sn", L"Alt"}, {L"department", L" IT"}}},
        {"Alt;;Neu;;;;;;" + Utf8(lineBreak), lineBreak, {{L"sn", L"Alt"}, {L"department", L"IT\nNord"}},
         {{L"sn", L"Alt"}, {L"department", L"IT\nNord"}}},
        {"Alt;;Neu;;;;;;" + Utf8(quoteSemicolon), quoteSemicolon, {{L"sn", L"Alt"}, {L"department", L"a\";b"}},
         {{L"sn", L"Alt"}, {L"department", L"a\";b"}}},
        {"Alt;;Neu;;;;;;" + Utf8(protectedUser), protectedUser, old, old},
        {"Alt;;Neu;;;;;;" + Utf8(done2), done2, old, renewed},
    };
    for (const ListUser& user : users)
        if (!user.before.empty()) directory_.SetUpUser(user.dn, user.before);

    const BridgedRun run = Run(Script(users), dir_.Root());

    EXPECT_EQ(run.exitCode, 1u) << Describe(run);
    for (const ListUser& user : users)
        if (!user.after.empty()) {
            EXPECT_EQ(directory_.ReadUser(user.dn), user.after) << Utf8(user.dn);
        }
    // Only the users it may change got a write; the protected one's was refused.
    EXPECT_EQ(Writes(run), (std::vector<std::string>{
                               Call("Put", done1, L"title=Neu"),
                               Call("SetInfo", done1),
                               Call("Put", protectedUser, L"title=Neu"),
                               Call("SetInfo", protectedUser, {}, "0x80072098"),
                               Call("Put", done2, L"title=Neu"),
                               Call("SetInfo", done2),
                           }))
        << Describe(run);
    // No bind without a name to bind or a surname to keep.
    for (const std::string& call : run.record) EXPECT_EQ(call.find(Utf8(noName)), std::string::npos) << call;

    std::vector<std::string> failures;
    for (const std::string& line : run.output)
        if (line.starts_with("Fehler in Zeile ")) failures.push_back(line);
    const std::string notCarried = "nicht geändert: der bisherige Wert von department lässt sich in der Liste der "
                                   "vorherigen Werte nicht festhalten (Zeilenumbruch, \";\" oder Leerzeichen am Anfang)";
    const std::vector<std::string> expectedStarts{
        "Fehler in Zeile 3 (): kein DN",
        "Fehler in Zeile 4 (" + Utf8(noName) + "): kein Name",
        "Fehler in Zeile 5 (" + Utf8(missing) + "): ",
        "Fehler in Zeile 6 (" + Utf8(leadingBlank) + "): " + notCarried,
        "Fehler in Zeile 7 (" + Utf8(lineBreak) + "): " + notCarried,
        "Fehler in Zeile 8 (" + Utf8(quoteSemicolon) + "): " + notCarried,
        "Fehler in Zeile 9 (" + Utf8(protectedUser) + "): ",
    };
    ASSERT_EQ(failures.size(), expectedStarts.size()) << Describe(run);
    for (std::size_t i = 0; i < failures.size(); ++i)
        EXPECT_TRUE(failures[i].starts_with(expectedStarts[i])) << failures[i] << "\n" << expectedStarts[i];
    EXPECT_TRUE(failures[2].ends_with("(0x80072030)")) << failures[2];
    EXPECT_TRUE(failures[6].ends_with("(0x80072098)")) << failures[6];
    EXPECT_EQ(run.output.back(), "Fertig: 2 Benutzer geändert, 0 unverändert, 7 mit Fehlern.") << Describe(run);

    // The previous values hold the two users it changed, no failed one.
    const std::vector<std::string> previous = PreviousValueLists(dir_.Root());
    ASSERT_EQ(previous.size(), 1u);
    const std::string bytes = test_support::ReadBytes(dir_.Path(previous.front()));
    const std::wstring text(reinterpret_cast<const wchar_t*>(bytes.data()), bytes.size() / sizeof(wchar_t));
    EXPECT_EQ(text, L"\uFEFF" + rtl::Utf8ToWide(std::string(kHeader)) + L"\r\n" +
                        L"\"Alt\";\"\";\"Alt\";\"\";\"\";\"\";\"\";\"\";\"" + done1 + L"\"\r\n" +
                        L"\"Alt\";\"\";\"Alt\";\"\";\"\";\"\";\"\";\"\";\"" + done2 + L"\"\r\n");
}

}  // namespace
