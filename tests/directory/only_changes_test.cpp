// The script that changes only what differs (velmora-cli --nur-aenderungen),
// run by Wine's script engine against the real directory server through the
// bridge: which calls reach the directory, what it holds afterwards, what the
// script reports, and the list of previous values it keeps.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "directory_testing/bridged_script.h"
#include "directory_testing/test_directory.h"
#include "rtl/command_line.h"
#include "rtl/system.h"
#include "rtl/wide_text.h"
#include "test_support/environment.h"
#include "test_support/files.h"
#include "test_support/script_engine.h"
#include "velmora/cli/converter.h"

namespace {

using directory_testing::BridgedRun;
using directory_testing::Describe;
using directory_testing::UserAttributes;

constexpr std::string_view kHeader = "Name;Vorname;Titel;Abteilung;Telefon;Mobil;Fax;Bemerkung;DN";
constexpr std::string_view kRecordHeader = "DN;Attribut;Vorher;Geschrieben";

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

// A list line of the seven cells and the name.
std::string ListLine(const std::array<std::string, 7>& cells, const std::wstring& dn)
{
    std::string line;
    for (const std::string& cell : cells) line += cell + ";";
    return line + ";" + Utf8(dn);
}

// A row of a list of previous values, as the script writes it.
std::string RecordRow(const std::wstring& dn, std::string_view attribute, const std::string& before,
                      const std::string& written)
{
    return "\"" + Utf8(dn) + "\";\"" + std::string(attribute) + "\";\"" + before + "\";\"" + written + "\"";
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

// The lines of a run that report failures.
std::vector<std::string> FailureLines(const BridgedRun& run)
{
    std::vector<std::string> lines;
    for (const std::string& line : run.output)
        if (line.starts_with("Fehler in Zeile ")) lines.push_back(line);
    return lines;
}

class OnlyChanges : public testing::Test {
protected:
    // Converts the list (UTF-8) with velmora-cli --nur-aenderungen; returns the script.
    std::string Script(const std::vector<ListUser>& users)
    {
        std::vector<std::string> lines;
        for (const ListUser& user : users) lines.push_back(user.line);
        return Script(lines);
    }

    std::string Script(const std::vector<std::string>& lines)
    {
        std::string list = std::string(kHeader) + "\r\n";
        for (const std::string& line : lines) list += line + "\r\n";
        test_support::WriteBytes(dir_.Path("benutzer.csv"), list);
        return Converted(dir_.Path("benutzer.csv"));
    }

    // A user list or a list of previous values, converted.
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

    // A folder of its own for a run, so that its previous values are the only ones there.
    std::string Folder(const std::string& name)
    {
        const std::string folder = dir_.Path(name);
        std::filesystem::create_directory(test_support::FsPath(folder));
        return folder;
    }

    // The files in `folder` whose names the previous-values rule gives.
    std::vector<std::string> PreviousValueLists(const std::string& folder) const
    {
        static const std::regex kName("lauf-vorher-20[0-9]{6}-[0-9]{6}(-[0-9]+)?\\.csv");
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

    // The one list of previous values a run left in `folder`.
    std::string PreviousValues(const std::string& folder, const BridgedRun& run) const
    {
        const std::vector<std::string> previous = PreviousValueLists(folder);
        EXPECT_EQ(previous.size(), 1u) << Describe(run);
        return previous.empty() ? std::string() : folder + "\\" + previous.front();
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

TEST_F(OnlyChanges, TheDryRunReportsTheChangesAndItsPlanAndWritesNothing)
{
    const std::vector<ListUser> users = ThreeOfFiveDiffer(L"Probe");
    SetUp(users);
    const std::string script = Script(users);
    // The switch in any letter case, anywhere among the arguments.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"/probelauf"}, std::vector<std::string>{"nachts", "/PROBELAUF", "/Probelauf"}}) {
        const BridgedRun run = Run(script, dir_.Root(), arguments);
        EXPECT_EQ(run.exitCode, 0u) << Describe(run);
        // Each change it would make is marked, for a log that real runs
        // append to as well; the plan counts them by attribute before the last line.
        std::vector<std::string> expectedOutput;
        for (const std::string& line : ExpectedChangeLines(users)) expectedOutput.push_back("Probelauf: " + line);
        expectedOutput.insert(expectedOutput.end(), {"title: 1 ändern (Zeile 3)", "department: 1 ändern (Zeile 4)",
                                                     "mobile: 1 löschen (Zeile 5)",
                                                     "Probelauf: 3 Benutzer würden geändert, 2 unverändert, 0 mit "
                                                     "Fehlern."});
        EXPECT_EQ(run.output, expectedOutput) << Describe(run);
        EXPECT_EQ(Writes(run), std::vector<std::string>{}) << Describe(run);
    }
    EXPECT_TRUE(PreviousValueLists(dir_.Root()).empty());
    for (const ListUser& user : users) EXPECT_EQ(directory_.ReadUser(user.dn), user.before) << Utf8(user.dn);
}

// Without /probelauf any other argument, and with it a change limit that is
// no whole number, is refused before the script reads or writes anything: a
// mistyped dry run must not become a real one, nor a mistyped limit another.
TEST_F(OnlyChanges, ArgumentsItDoesNotKnowAreRefusedBeforeAnythingIsRead)
{
    const std::wstring dn = L"CN=Parameter Paul" + kUnit;
    const std::vector<ListUser> users{{"Alt;;Neu;;;;;;" + Utf8(dn), dn, {{L"sn", L"Alt"}}, {{L"sn", L"Alt"}}}};
    SetUp(users);
    const std::string script = Script(users);
    struct ArgumentCase {
        std::vector<std::string> arguments;
        std::string refused;
    };
    for (const ArgumentCase& refusal : {
             ArgumentCase{{"/probelau"}, "/probelau"},
             ArgumentCase{{"/grenze:30", "/Probelauf:"}, "/Probelauf:"},
             ArgumentCase{{"/grenze:x"}, "/grenze:x"},
             ArgumentCase{{"/probelauf", "/GRENZE:-1"}, "/GRENZE:-1"},
             ArgumentCase{{"/grenze:"}, "/grenze:"},
             ArgumentCase{{"/grenze:2147483648", "/probelauf"}, "/grenze:2147483648"},
             ArgumentCase{{"/grenze:1.5"}, "/grenze:1.5"},
         }) {
        const BridgedRun run = Run(script, dir_.Root(), refusal.arguments);
        EXPECT_EQ(run.exitCode, 2u) << Describe(run);
        EXPECT_EQ(run.output, std::vector<std::string>{"Unbekannter Parameter: " + refusal.refused +
                                                       " (erlaubt sind /probelauf und /grenze:N)"});
        EXPECT_EQ(run.record, std::vector<std::string>{});
    }
    EXPECT_TRUE(PreviousValueLists(dir_.Root()).empty());
}

TEST_F(OnlyChanges, ARealRunWritesExactlyWhatDiffersAndKeepsEachValueItChangesBeforeIt)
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

    const std::string previous = PreviousValues(dir_.Root(), run);
    std::vector<std::string> expectedOutput = ExpectedChangeLines(users);
    expectedOutput.insert(expectedOutput.end(),
                          {"Vorherige Werte: " + previous, "title: 1 geändert", "department: 1 geändert",
                           "mobile: 1 gelöscht", "Fertig: 3 Benutzer geändert, 2 unverändert, 0 mit Fehlern."});
    EXPECT_EQ(run.output, expectedOutput) << Describe(run);

    // UTF-16 LE with a mark, one row for each attribute changed: the name,
    // the attribute, the value before and the value written.
    const std::wstring expectedList =
        L"\uFEFF" + rtl::Utf8ToWide(std::string(kRecordHeader)) + L"\r\n" + L"\"" + users[1].dn +
        L"\";\"title\";\"vertrieb\";\"Vertrieb\"\r\n" + L"\"" + users[2].dn +
        L"\";\"department\";\"Einkauf\";\"Einkauf \"\r\n" + L"\"" + users[3].dn + L"\";\"mobile\";\"+49 170 1\";\"\"\r\n";
    EXPECT_EQ(test_support::ReadBytes(previous), std::string(reinterpret_cast<const char*>(expectedList.data()),
                                                             expectedList.size() * sizeof(wchar_t)));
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
    const auto withTitle = [](const std::wstring& title) { return UserAttributes{{L"sn", L"Alt"}, {L"title", title}}; };
    const UserAttributes old = withTitle(L"Alt");
    const UserAttributes renewed = withTitle(L"Neu");
    const std::vector<ListUser> users{
        {"Alt;;Neu;;;;;;" + Utf8(done1), done1, old, renewed},
        {"Ohne;Dora;Neu;;;;;;", L"", {}, {}},
        {";Nora;Neu;;;;;;" + Utf8(noName), noName, old, old},
        {"Alt;;Neu;;;;;;" + Utf8(missing), missing, {}, {}},
        // A value before a change that the list of previous values cannot hold exactly.
        {"Alt;;Neu;;;;;;" + Utf8(leadingBlank), leadingBlank, withTitle(L" Alt"), withTitle(L" Alt")},
        {"Alt;;Neu;;;;;;" + Utf8(lineBreak), lineBreak, withTitle(L"Alt\nNord"), withTitle(L"Alt\nNord")},
        {"Alt;;Neu;;;;;;" + Utf8(quoteSemicolon), quoteSemicolon, withTitle(L"a\";b"), withTitle(L"a\";b")},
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
    // Only the users it may change got a write: the directory names the
    // attributes the account may write, and title is not among the protected one's.
    EXPECT_EQ(Writes(run), (std::vector<std::string>{
                               Call("Put", done1, L"title=Neu"),
                               Call("SetInfo", done1),
                               Call("Put", done2, L"title=Neu"),
                               Call("SetInfo", done2),
                           }))
        << Describe(run);
    // No bind without a name to bind or a surname to keep.
    for (const std::string& call : run.record) EXPECT_EQ(call.find(Utf8(noName)), std::string::npos) << call;

    const std::vector<std::string> failures = FailureLines(run);
    const std::string notCarried = "nicht geändert: der bisherige Wert von title lässt sich in der Liste der "
                                   "vorherigen Werte nicht festhalten (Zeilenumbruch, die Folge \"; oder Leer- oder "
                                   "Steuerzeichen am Anfang)";
    const std::vector<std::string> expectedStarts{
        "Fehler in Zeile 3 (): kein DN",
        "Fehler in Zeile 4 (" + Utf8(noName) + "): kein Name",
        "Fehler in Zeile 5 (" + Utf8(missing) + "): ",
        "Fehler in Zeile 6 (" + Utf8(leadingBlank) + "): " + notCarried,
        "Fehler in Zeile 7 (" + Utf8(lineBreak) + "): " + notCarried,
        "Fehler in Zeile 8 (" + Utf8(quoteSemicolon) + "): " + notCarried,
        "Fehler in Zeile 9 (" + Utf8(protectedUser) + "): nicht geändert: das Konto darf title nicht schreiben",
    };
    ASSERT_EQ(failures.size(), expectedStarts.size()) << Describe(run);
    for (std::size_t i = 0; i < failures.size(); ++i)
        EXPECT_TRUE(failures[i].starts_with(expectedStarts[i])) << failures[i] << "\n" << expectedStarts[i];
    EXPECT_TRUE(failures[2].ends_with("(0x80072030)")) << failures[2];
    EXPECT_EQ(failures[6], expectedStarts[6]);
    EXPECT_EQ(run.output.back(), "Fertig: 2 Benutzer geändert, 0 unverändert, 7 mit Fehlern.") << Describe(run);

    // The previous values hold the two users it changed, no failed one.
    EXPECT_EQ(test_support::Utf16FileLines(PreviousValues(dir_.Root(), run)),
              (std::vector<std::string>{std::string(kRecordHeader), RecordRow(done1, "title", "Alt", "Neu"),
                                        RecordRow(done2, "title", "Alt", "Neu")}));
}

// One list with everything a real run meets besides the directory's values:
// a user on two lines under two spellings, a value too long, a user the
// account may not change, a user to change whose previous values cannot be
// kept (the script's folder takes no new file), and one that is unchanged.
TEST_F(OnlyChanges, ADryRunPrintsWhatTheRealRunPrints)
{
    const std::wstring vera = L"CN=Vera Var" + kUnit;
    const std::wstring otto = L"CN=Otto Ok" + kUnit;
    const std::wstring lang = L"CN=Lea Lang" + kUnit;
    const std::wstring chef = L"CN=Chef Carl,OU=Leitung,DC=firma,DC=de";
    const std::wstring same = L"CN=Gustav Gleich" + kUnit;
    const UserAttributes old{{L"sn", L"Alt"}, {L"title", L"Alt"}};
    const std::vector<ListUser> users{
        {"Alt;;Neu;;;;;;" + Utf8(vera), vera, old, old},
        {"Alt;;Neu;;;;;;" + Utf8(otto), otto, old, old},
        {"Alt;;" + std::string(129, 't') + ";;;;;;" + Utf8(lang), lang, old, old},
        {"Alt;;Neu;;;;;;" + Utf8(chef), chef, old, old},
        {"Alt;;Anders;;;;;;cn=vera var, ou=benutzer, dc=firma, dc=de", vera, old, old},
        {"Alt;;Alt;;;;;;" + Utf8(same), same, old, old},
    };
    SetUp(users);
    const std::string script = Script(users);

    const BridgedRun dryRun = directory_testing::RunBridgedWriteProtected(script, directory_.ServiceAccount(),
                                                                          dir_.Root(), {"/probelauf"});
    const BridgedRun realRun =
        directory_testing::RunBridgedWriteProtected(script, directory_.ServiceAccount(), dir_.Root());

    for (const BridgedRun* run : {&dryRun, &realRun}) {
        EXPECT_EQ(run->exitCode, 1u) << Describe(*run);
        EXPECT_EQ(Writes(*run), std::vector<std::string>{}) << Describe(*run);
    }
    for (const ListUser& user : users) EXPECT_EQ(directory_.ReadUser(user.dn), user.after) << Utf8(user.dn);
    const std::vector<std::string> failures = FailureLines(realRun);
    ASSERT_EQ(failures.size(), 5u) << Describe(realRun);
    EXPECT_EQ(failures[0], "Fehler in Zeile 2 (" + Utf8(vera) + "): derselbe Benutzer wie Zeile 6");
    EXPECT_TRUE(failures[1].starts_with("Fehler in Zeile 3 (" + Utf8(otto) +
                                        "): nicht geändert: die Liste der vorherigen Werte " + dir_.Root()))
        << failures[1];
    EXPECT_NE(failures[1].find("lässt sich nicht anlegen: "), std::string::npos) << failures[1];
    EXPECT_EQ(failures[2], "Fehler in Zeile 4 (" + Utf8(lang) +
                               "): Titel hat 129 Zeichen, das Verzeichnis nimmt höchstens 128");
    EXPECT_EQ(failures[3],
              "Fehler in Zeile 5 (" + Utf8(chef) + "): nicht geändert: das Konto darf title nicht schreiben");
    EXPECT_EQ(failures[4],
              "Fehler in Zeile 6 (cn=vera var, ou=benutzer, dc=firma, dc=de): derselbe Benutzer wie Zeile 2");
    // Counted by users: Vera once.
    ASSERT_FALSE(realRun.output.empty());
    EXPECT_EQ(realRun.output.back(), "Fertig: 0 Benutzer geändert, 1 unverändert, 4 mit Fehlern.");
    ASSERT_FALSE(dryRun.output.empty());
    EXPECT_EQ(dryRun.output.back(), "Probelauf: 0 Benutzer würden geändert, 1 unverändert, 4 mit Fehlern.");
    // Every line but the last is the same, but for the time of each run in
    // the name of its list of previous values.
    const auto withoutTime = [](const BridgedRun& run) {
        static const std::regex kTime("-vorher-[0-9]{8}-[0-9]{6}");
        std::vector<std::string> lines;
        for (auto line = run.output.begin(); line + 1 < run.output.end(); ++line)
            lines.push_back(std::regex_replace(*line, kTime, "-vorher-ZEIT"));
        return lines;
    };
    EXPECT_EQ(withoutTime(dryRun), withoutTime(realRun)) << Describe(dryRun) << Describe(realRun);
}

// Put in front of a script, a Scripting.FileSystemObject that runs the
// statements `onCreate` before it creates a file and `onAppend` before it
// opens one, and is the real one otherwise.
std::string FileSystemWith(std::string_view onCreate, std::string_view onAppend)
{
    return "Function CreateObject(progId)\r\n"
           "    If progId = \"Scripting.FileSystemObject\" Then\r\n"
           "        Set CreateObject = New FileSystemWith\r\n"
           "    Else\r\n"
           "        Set CreateObject = WScript.CreateObject(progId)\r\n"
           "    End If\r\n"
           "End Function\r\n"
           "Class FileSystemWith\r\n"
           "    Private files\r\n"
           "    Private Sub Class_Initialize\r\n"
           "        Set files = WScript.CreateObject(\"Scripting.FileSystemObject\")\r\n"
           "    End Sub\r\n"
           "    Public Function BuildPath(folder, name)\r\n"
           "        BuildPath = files.BuildPath(folder, name)\r\n"
           "    End Function\r\n"
           "    Public Function GetParentFolderName(path)\r\n"
           "        GetParentFolderName = files.GetParentFolderName(path)\r\n"
           "    End Function\r\n"
           "    Public Function GetBaseName(path)\r\n"
           "        GetBaseName = files.GetBaseName(path)\r\n"
           "    End Function\r\n"
           "    Public Function FileExists(path)\r\n"
           "        FileExists = files.FileExists(path)\r\n"
           "    End Function\r\n"
           "    Public Function FolderExists(path)\r\n"
           "        FolderExists = files.FolderExists(path)\r\n"
           "    End Function\r\n"
           "    Public Sub DeleteFile(path)\r\n"
           "        files.DeleteFile path\r\n"
           "    End Sub\r\n"
           "    Public Function CreateTextFile(path, overwrite, unicode)\r\n" +
           std::string(onCreate) +
           "        Set CreateTextFile = files.CreateTextFile(path, overwrite, unicode)\r\n"
           "    End Function\r\n"
           "    Public Function OpenTextFile(path, mode, create, format)\r\n" +
           std::string(onAppend) +
           "        Set OpenTextFile = files.OpenTextFile(path, mode, create, format)\r\n"
           "    End Function\r\n"
           "End Class\r\n";
}

// A file system whose volume is full once `rowsThatFit` users' rows were
// appended to a file: the previous values, which the script appends one
// user at a time.
std::string FullVolume(int rowsThatFit)
{
    return "Dim rowsThatFit\r\n"
           "rowsThatFit = " +
           std::to_string(rowsThatFit) + "\r\n" +
           FileSystemWith("", "        If rowsThatFit = 0 Then Err.Raise 61, \"Datentr\xe4ger\", \"Der Datentr\xe4ger ist voll.\"\r\n"
                              "        rowsThatFit = rowsThatFit - 1\r\n");
}

// A user's previous values are in the list before it is changed: a user
// whose rows cannot be written is not changed, nor is any after it, each is
// reported, and the counts say so. A list left without a user is removed.
TEST_F(OnlyChanges, AUserWhosePreviousValuesCannotBeKeptIsNotChangedNorAnyAfterIt)
{
    struct VolumeCase {
        int rowsThatFit;
        int changed;
    };
    for (const VolumeCase volume : {VolumeCase{1, 1}, VolumeCase{0, 0}}) {
        SCOPED_TRACE("rows that fit: " + std::to_string(volume.rowsThatFit));
        const std::wstring prefix = L"CN=Voll" + std::to_wstring(volume.rowsThatFit);
        const UserAttributes old{{L"sn", L"Alt"}, {L"title", L"Alt"}};
        const UserAttributes renewed{{L"sn", L"Alt"}, {L"title", L"Neu"}, {L"mobile", L"+49 170 1"}};
        std::vector<ListUser> users;
        for (const wchar_t* name : {L" Anna", L" Bernd", L" Clara"}) {
            const std::wstring dn = prefix + name + kUnit;
            const bool changed = static_cast<int>(users.size()) < volume.changed;
            users.push_back({"Alt;;Neu;;;+49 170 1;;;" + Utf8(dn), dn, old, changed ? renewed : old});
        }
        SetUp(users);
        const std::string folder = Folder("voll" + std::to_string(volume.rowsThatFit));
        const BridgedRun run = Run(FullVolume(volume.rowsThatFit) + Script(users), folder);

        EXPECT_EQ(run.exitCode, 1u) << Describe(run);
        for (const ListUser& user : users) EXPECT_EQ(directory_.ReadUser(user.dn), user.after) << Utf8(user.dn);
        const std::vector<std::string> failures = FailureLines(run);
        ASSERT_EQ(failures.size(), users.size() - static_cast<std::size_t>(volume.changed)) << Describe(run);
        for (std::size_t i = 0; i < failures.size(); ++i) {
            const std::string start = "Fehler in Zeile " + std::to_string(volume.changed + 2 + static_cast<int>(i)) +
                                      " (" + Utf8(users[static_cast<std::size_t>(volume.changed) + i].dn) +
                                      "): nicht geändert: die Liste der vorherigen Werte " + folder;
            EXPECT_TRUE(failures[i].starts_with(start)) << failures[i];
            EXPECT_TRUE(
                failures[i].ends_with("lässt sich nicht weiterschreiben: Der Datenträger ist voll. (0x0000003D)"))
                << failures[i];
        }
        EXPECT_EQ(run.output.back(),
                  "Fertig: " + std::to_string(volume.changed) + " Benutzer geändert, 0 unverändert, " +
                      std::to_string(users.size() - static_cast<std::size_t>(volume.changed)) + " mit Fehlern.")
            << Describe(run);
        if (volume.changed == 0) {
            EXPECT_EQ(PreviousValueLists(folder), std::vector<std::string>{}) << Describe(run);
            EXPECT_EQ(Writes(run), std::vector<std::string>{}) << Describe(run);
            continue;
        }
        // A user's rows are consecutive, in the order of the list's columns.
        EXPECT_EQ(test_support::Utf16FileLines(PreviousValues(folder, run)),
                  (std::vector<std::string>{std::string(kRecordHeader), RecordRow(users[0].dn, "title", "Alt", "Neu"),
                                            RecordRow(users[0].dn, "mobile", "", "+49 170 1")}));
    }
}

// The start of a run, as the script names its previous values: local time,
// `seconds` from now.
std::string TimeStamp(int seconds)
{
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    ULARGE_INTEGER ticks{{now.dwLowDateTime, now.dwHighDateTime}};
    ticks.QuadPart += static_cast<ULONGLONG>(static_cast<LONGLONG>(seconds) * 10'000'000);
    const FILETIME then{ticks.LowPart, ticks.HighPart};
    FILETIME local;
    FileTimeToLocalFileTime(&then, &local);
    SYSTEMTIME time;
    FileTimeToSystemTime(&local, &time);
    char text[32];
    std::snprintf(text, sizeof text, "%04u%02u%02u-%02u%02u%02u", time.wYear, time.wMonth, time.wDay, time.wHour,
                  time.wMinute, time.wSecond);
    return text;
}

// Another run in the same second took the name already (here: every name of
// five minutes either side of now, beyond the run's own bound and any step
// of the machine's clock): the run keeps its previous values under the next
// free name and leaves the other file as it is. A user the list names twice
// is not changed, so it is not in the list.
TEST_F(OnlyChanges, ARunWhoseNameIsTakenKeepsItsPreviousValuesUnderTheNextFreeOne)
{
    const std::wstring dn = L"CN=Zweiter Lauf" + kUnit;
    const std::wstring twice = L"CN=Zweimal Genannt" + kUnit;
    const UserAttributes old{{L"sn", L"Alt"}, {L"title", L"Alt"}};
    const std::vector<ListUser> users{
        {"Alt;;Neu;;;;;;" + Utf8(dn), dn, old, {{L"sn", L"Alt"}, {L"title", L"Neu"}}},
        {"Alt;;Eins;;;;;;" + Utf8(twice), twice, old, old},
        {"Alt;;Zwei;;;;;;CN=zweimal genannt, OU=Benutzer, DC=firma, DC=de", twice, old, old}};
    SetUp(users);
    const std::string script = Script(users);
    std::vector<std::string> taken;
    for (int second = -300; second <= 300; ++second) {
        taken.push_back("lauf-vorher-" + TimeStamp(second) + ".csv");
        test_support::WriteBytes(dir_.Path(taken.back()), "belegt");
    }
    const BridgedRun run = Run(script, dir_.Root());

    EXPECT_EQ(run.exitCode, 1u) << Describe(run);
    for (const ListUser& user : users) EXPECT_EQ(directory_.ReadUser(user.dn), user.after) << Utf8(user.dn);
    for (const std::string& name : taken) EXPECT_EQ(test_support::ReadBytes(dir_.Path(name)), "belegt") << name;
    std::vector<std::string> made;
    for (const std::string& name : PreviousValueLists(dir_.Root()))
        if (std::find(taken.begin(), taken.end(), name) == taken.end()) made.push_back(name);
    ASSERT_EQ(made.size(), 1u) << Describe(run);
    EXPECT_TRUE(made.front().ends_with("-2.csv"))
        << made.front() << " (taken: " << taken.front() << " to " << taken.back() << ")";
    EXPECT_EQ(run.output, (std::vector<std::string>{
                              "Zeile 2 (" + Utf8(dn) + "): title \"Alt\" -> \"Neu\"",
                              "Fehler in Zeile 3 (" + Utf8(twice) + "): derselbe Benutzer wie Zeile 4",
                              "Fehler in Zeile 4 (CN=zweimal genannt, OU=Benutzer, DC=firma, DC=de): derselbe "
                              "Benutzer wie Zeile 3",
                              "Vorherige Werte: " + dir_.Path(made.front()),
                              "title: 1 geändert",
                              "Fertig: 1 Benutzer geändert, 0 unverändert, 1 mit Fehlern.",
                          }));
    EXPECT_EQ(test_support::Utf16FileLines(dir_.Path(made.front())),
              (std::vector<std::string>{std::string(kRecordHeader), RecordRow(dn, "title", "Alt", "Neu")}));
}

// Someone else edits two users between the run's reading and its first
// change (here: as the run creates its list of previous values), one only
// in letter case, which the directory's own comparison does not see: right
// before a user's change the run reads it again and compares exactly, so
// both are refused and keep the edits, and only the third is changed.
TEST_F(OnlyChanges, AUserEditedAfterTheRunReadItIsNotChanged)
{
    const std::wstring changed = L"CN=Gelesen Geaendert" + kUnit;
    const std::wstring caseEdit = L"CN=Gelesen Gross" + kUnit;
    const std::wstring otherEdit = L"CN=Gelesen Anders" + kUnit;
    const UserAttributes old{{L"sn", L"Alt"}, {L"title", L"Alt"}};
    const std::vector<ListUser> users{
        {"Alt;;Neu;;;;;;" + Utf8(changed), changed, old, {{L"sn", L"Alt"}, {L"title", L"Neu"}}},
        {"Alt;;Neu;;;;;;" + Utf8(caseEdit), caseEdit, old, {{L"sn", L"Alt"}, {L"title", L"ALT"}}},
        {"Alt;;Neu;;;;;;" + Utf8(otherEdit), otherEdit, old,
         {{L"sn", L"Alt"}, {L"title", L"Alt"}, {L"department", L"fremd"}}},
    };
    SetUp(users);
    const auto edit = [](const std::wstring& dn, std::string_view attribute, std::string_view value) {
        return "        Set edited = GetObject(\"LDAP://" + Utf8(dn) + "\")\r\n        edited.Put \"" +
               std::string(attribute) + "\", \"" + std::string(value) + "\"\r\n        edited.SetInfo\r\n";
    };
    const std::string editsMeanwhile = FileSystemWith(edit(caseEdit, "title", "ALT") + edit(otherEdit, "department", "fremd"), "");

    const BridgedRun run = Run(editsMeanwhile + Script(users), dir_.Root());

    EXPECT_EQ(run.exitCode, 1u) << Describe(run);
    for (const ListUser& user : users) EXPECT_EQ(directory_.ReadUser(user.dn), user.after) << Utf8(user.dn);
    EXPECT_EQ(Writes(run), (std::vector<std::string>{
                               Call("Put", caseEdit, L"title=ALT"),
                               Call("SetInfo", caseEdit),
                               Call("Put", otherEdit, L"department=fremd"),
                               Call("SetInfo", otherEdit),
                               Call("Put", changed, L"title=Neu"),
                               Call("SetInfo", changed),
                           }))
        << Describe(run);
    const std::string previous = PreviousValues(dir_.Root(), run);
    EXPECT_EQ(run.output,
              (std::vector<std::string>{
                  "Zeile 2 (" + Utf8(changed) + "): title \"Alt\" -> \"Neu\"",
                  "Fehler in Zeile 3 (" + Utf8(caseEdit) + "): seit dem Lesen im Verzeichnis geändert: title",
                  "Fehler in Zeile 4 (" + Utf8(otherEdit) + "): seit dem Lesen im Verzeichnis geändert: department",
                  "Vorherige Werte: " + previous,
                  "title: 1 geändert",
                  "Fertig: 1 Benutzer geändert, 0 unverändert, 2 mit Fehlern.",
              }))
        << Describe(run);
    EXPECT_EQ(test_support::Utf16FileLines(previous),
              (std::vector<std::string>{std::string(kRecordHeader), RecordRow(changed, "title", "Alt", "Neu")}));
}

// A run, then someone else's edits, then the way back converted from the
// run's list of previous values: every value the run wrote and nobody
// touched since goes back, a surname the run set is cleared again, every
// later edit stays (the edited value of a changed attribute is reported,
// even one of letter case only), and every attribute the run left alone
// stays as it is. The way back keeps its own previous values.
TEST_F(OnlyChanges, TheWayBackPutsBackOnlyWhatTheRunChangedAndKeepsEveryLaterEdit)
{
    const auto dn = [](const wchar_t* name) { return L"CN=Zurueck " + std::wstring(name) + kUnit; };
    const std::wstring another = dn(L"Andere"), same = dn(L"Selbe"), caseOnly = dn(L"Gross"), two = dn(L"Zwei"),
                       surname = dn(L"Nachname"), cleared = dn(L"Leer"), untouched = dn(L"Unberuehrt");
    struct WayBackUser {
        std::wstring dn;
        std::string line;
        UserAttributes before;     // of the run
        UserAttributes editedTo;   // by someone else after the run; empty: not edited
        UserAttributes afterBack;  // after the way back
    };
    const std::vector<WayBackUser> users{
        {another, "Alt;;Neu;;;;;;", {{L"sn", L"Alt"}, {L"title", L"Alt"}},
         {{L"sn", L"Alt"}, {L"title", L"Neu"}, {L"department", L"fremd"}},
         {{L"sn", L"Alt"}, {L"title", L"Alt"}, {L"department", L"fremd"}}},
        {same, "Alt;;Neu;;;;;;", {{L"sn", L"Alt"}, {L"title", L"Alt"}}, {{L"sn", L"Alt"}, {L"title", L"fremd"}},
         {{L"sn", L"Alt"}, {L"title", L"fremd"}}},
        {caseOnly, "Alt;;Neu;;;;;;", {{L"sn", L"Alt"}, {L"title", L"Alt"}}, {{L"sn", L"Alt"}, {L"title", L"NEU"}},
         {{L"sn", L"Alt"}, {L"title", L"NEU"}}},
        {two, "Alt;;Neu;;;;;;", {{L"sn", L"Alt"}, {L"title", L"Alt"}, {L"mobile", L"+49 170 1"}},
         {{L"sn", L"Alt"}, {L"title", L"fremd"}}, {{L"sn", L"Alt"}, {L"title", L"fremd"}, {L"mobile", L"+49 170 1"}}},
        {surname, "Neu;;Neu;;;;;;", {{L"title", L"Alt"}}, {}, {{L"title", L"Alt"}}},
        {cleared, "Alt;;Alt;;;;;;", {{L"sn", L"Alt"}, {L"title", L"Alt"}, {L"mobile", L"+49 170 1"}},
         {{L"sn", L"Alt"}, {L"title", L"Alt"}, {L"mobile", L"+49 170 9"}},
         {{L"sn", L"Alt"}, {L"title", L"Alt"}, {L"mobile", L"+49 170 9"}}},
        {untouched, "Alt;;Alt;;;;;;", {{L"sn", L"Alt"}, {L"title", L"Alt"}}, {{L"sn", L"Alt"}, {L"title", L"fremd"}},
         {{L"sn", L"Alt"}, {L"title", L"fremd"}}},
    };
    std::vector<std::string> lines;
    for (const WayBackUser& user : users) {
        directory_.SetUpUser(user.dn, user.before);
        lines.push_back(user.line + Utf8(user.dn));
    }
    const std::string runFolder = Folder("lauf");
    const BridgedRun run = Run(Script(lines), runFolder);
    ASSERT_EQ(run.exitCode, 0u) << Describe(run);
    const std::string record = PreviousValues(runFolder, run);
    // The header, then from line 2: another, same, caseOnly, two (title,
    // mobile), surname (sn, title), cleared.
    ASSERT_EQ(test_support::Utf16FileLines(record).size(), 9u) << Describe(run);
    for (const WayBackUser& user : users)
        if (!user.editedTo.empty()) directory_.SetUpUser(user.dn, user.editedTo);

    const std::string backFolder = Folder("zurueck");
    const BridgedRun back = Run(Converted(record), backFolder);

    EXPECT_EQ(back.exitCode, 0u) << Describe(back);
    for (const WayBackUser& user : users) EXPECT_EQ(directory_.ReadUser(user.dn), user.afterBack) << Utf8(user.dn);
    const std::string backRecord = PreviousValues(backFolder, back);
    EXPECT_EQ(back.output,
              (std::vector<std::string>{
                  "Zeile 2 (" + Utf8(another) + "): title \"Neu\" -> \"Alt\"",
                  "Zeile 3 (" + Utf8(same) + "): title seit dem Lauf geändert, bleibt \"fremd\"",
                  "Zeile 4 (" + Utf8(caseOnly) + "): title seit dem Lauf geändert, bleibt \"NEU\"",
                  "Zeile 5 (" + Utf8(two) + "): title seit dem Lauf geändert, bleibt \"fremd\"",
                  "Zeile 5 (" + Utf8(two) + "): mobile \"\" -> \"+49 170 1\"",
                  "Zeile 7 (" + Utf8(surname) + "): sn \"Neu\" -> \"\"",
                  "Zeile 7 (" + Utf8(surname) + "): title \"Neu\" -> \"Alt\"",
                  "Zeile 9 (" + Utf8(cleared) + "): mobile seit dem Lauf geändert, bleibt \"+49 170 9\"",
                  "Vorherige Werte: " + backRecord,
                  "sn: 1 gelöscht",
                  "title: 2 geändert",
                  "mobile: 1 gesetzt",
                  "Seit dem Lauf geändert und belassen: 4 Werte bei 4 Benutzern.",
                  "Fertig: 3 Benutzer geändert, 3 unverändert, 0 mit Fehlern.",
              }))
        << Describe(back);
    // Nothing written to a value someone else set, nor to a user the run left alone.
    for (const std::string& call : Writes(back))
        for (const std::wstring& left : {same, caseOnly, cleared, untouched})
            EXPECT_EQ(call.find(Utf8(left)), std::string::npos) << call;
    EXPECT_EQ(test_support::Utf16FileLines(backRecord),
              (std::vector<std::string>{std::string(kRecordHeader), RecordRow(another, "title", "Neu", "Alt"),
                                        RecordRow(two, "mobile", "", "+49 170 1"),
                                        RecordRow(surname, "sn", "Neu", ""),
                                        RecordRow(surname, "title", "Neu", "Alt")}));
}

// Thirty users with a title and two numbers: a broken export (a column
// emptied, two columns swapped) would change each of them.
constexpr int kBudgetUsers = 30;

std::wstring BudgetDn(int user)
{
    return L"CN=Budget " + std::to_wstring(user) + L",OU=Budget" + kUnit;
}

UserAttributes BudgetValues(int user)
{
    const std::wstring number = std::to_wstring(user);
    return {{L"sn", L"Budget"}, {L"title", L"Alt"}, {L"telephonenumber", L"+49 30 " + number},
            {L"mobile", L"+49 170 " + number}};
}

enum class Export { kTitleEmptied, kNumbersSwapped };

std::vector<std::string> BudgetList(Export broken, int rowsWithoutDn = 0)
{
    std::vector<std::string> lines;
    for (int user = 0; user < kBudgetUsers; ++user) {
        const std::string phone = "+49 30 " + std::to_string(user);
        const std::string mobile = "+49 170 " + std::to_string(user);
        if (broken == Export::kTitleEmptied)
            lines.push_back(ListLine({"Budget", "", "", "", phone, mobile, ""}, BudgetDn(user)));
        else
            lines.push_back(ListLine({"Budget", "", "Alt", "", mobile, phone, ""}, BudgetDn(user)));
    }
    lines.insert(lines.end(), static_cast<std::size_t>(rowsWithoutDn), "Ohne;;;;;;;;");
    return lines;
}

void SetUpBudgetUsers(directory_testing::TestDirectory& directory)
{
    for (int user = 0; user < kBudgetUsers; ++user) directory.SetUpUser(BudgetDn(user), BudgetValues(user));
}

void ExpectBudgetUsersAsTheyWere(const directory_testing::TestDirectory& directory)
{
    for (int user = 0; user < kBudgetUsers; ++user)
        EXPECT_EQ(directory.ReadUser(BudgetDn(user)), BudgetValues(user)) << Utf8(BudgetDn(user));
}

// A list that would change more users than a night changes (a tenth of the
// list's rows, at least 25, or what /grenze:N allows) changes nobody: no
// write reaches the directory, and the run says what it would have done.
TEST_F(OnlyChanges, AListThatWouldChangeTooManyUsersChangesNobody)
{
    const std::string titlePlan = "title: 30 löschen (Zeile 2, 3, 4, 5, 6 und 25 weitere)";
    struct BudgetCase {
        const char* name;
        std::vector<std::string> list;
        std::vector<std::string> arguments;
        std::vector<std::string> expectedOutput;
    };
    const std::vector<BudgetCase> cases{
        {"a column emptied",
         BudgetList(Export::kTitleEmptied),
         {},
         {"Zu viele Änderungen: 30 Benutzer würden geändert, erlaubt sind 25 (/grenze).", titlePlan,
          "Nichts geändert."}},
        {"two columns swapped",
         BudgetList(Export::kNumbersSwapped),
         {},
         {"Zu viele Änderungen: 30 Benutzer würden geändert, erlaubt sind 25 (/grenze).",
          "telephoneNumber: 30 ändern (Zeile 2, 3, 4, 5, 6 und 25 weitere)",
          "mobile: 30 ändern (Zeile 2, 3, 4, 5, 6 und 25 weitere)", "Nichts geändert."}},
        {"a limit one short",
         BudgetList(Export::kTitleEmptied),
         {"/Grenze:29"},
         {"Zu viele Änderungen: 30 Benutzer würden geändert, erlaubt sind 29 (/grenze).", titlePlan,
          "Nichts geändert."}},
        // A tenth of 280 rows; the rows without a name are reported only by a run that goes on.
        {"a long list",
         BudgetList(Export::kTitleEmptied, 250),
         {},
         {"Zu viele Änderungen: 30 Benutzer würden geändert, erlaubt sind 28 (/grenze).", titlePlan,
          "Nichts geändert."}},
    };
    for (const BudgetCase& budget : cases) {
        SCOPED_TRACE(budget.name);
        SetUpBudgetUsers(directory_);
        const std::string folder = Folder(budget.name);
        const BridgedRun run = Run(Script(budget.list), folder, budget.arguments);
        EXPECT_EQ(run.exitCode, 4u) << Describe(run);
        EXPECT_EQ(run.output, budget.expectedOutput) << Describe(run);
        EXPECT_EQ(Writes(run), std::vector<std::string>{}) << Describe(run);
        EXPECT_EQ(PreviousValueLists(folder), std::vector<std::string>{});
        ExpectBudgetUsersAsTheyWere(directory_);
    }
}

// The dry run of such a list reports every change and the plan, and that a
// real run would stop.
TEST_F(OnlyChanges, ItsDryRunSaysARealRunWouldStop)
{
    SetUpBudgetUsers(directory_);
    const BridgedRun run = Run(Script(BudgetList(Export::kTitleEmptied)), dir_.Root(), {"/probelauf"});

    EXPECT_EQ(run.exitCode, 4u) << Describe(run);
    std::vector<std::string> expectedOutput;
    for (int user = 0; user < kBudgetUsers; ++user)
        expectedOutput.push_back("Probelauf: Zeile " + std::to_string(user + 2) + " (" + Utf8(BudgetDn(user)) +
                                 "): title \"Alt\" -> \"\"");
    expectedOutput.insert(expectedOutput.end(),
                          {"title: 30 löschen (Zeile 2, 3, 4, 5, 6 und 25 weitere)",
                           "Ein echter Lauf hielte an: 30 Benutzer würden geändert, erlaubt sind 25 (/grenze).",
                           "Probelauf: 30 Benutzer würden geändert, 0 unverändert, 0 mit Fehlern."});
    EXPECT_EQ(run.output, expectedOutput) << Describe(run);
    EXPECT_EQ(Writes(run), std::vector<std::string>{}) << Describe(run);
    ExpectBudgetUsersAsTheyWere(directory_);
}

// /grenze:N raises the bound for a night that means it; the way back
// changes every user the run changed, without a bound of its own.
TEST_F(OnlyChanges, ALimitGivenRaisesItAndTheWayBackHasNone)
{
    SetUpBudgetUsers(directory_);
    const std::string runFolder = Folder("lauf");
    const BridgedRun run = Run(Script(BudgetList(Export::kTitleEmptied)), runFolder, {"/grenze:30"});

    EXPECT_EQ(run.exitCode, 0u) << Describe(run);
    ASSERT_GE(run.output.size(), 3u) << Describe(run);
    EXPECT_EQ(std::vector<std::string>(run.output.end() - 2, run.output.end()),
              (std::vector<std::string>{"title: 30 gelöscht",
                                        "Fertig: 30 Benutzer geändert, 0 unverändert, 0 mit Fehlern."}))
        << Describe(run);
    EXPECT_EQ(Writes(run).size(), 2u * kBudgetUsers) << Describe(run);
    for (int user = 0; user < kBudgetUsers; ++user) {
        UserAttributes cleared = BudgetValues(user);
        cleared.erase(L"title");
        EXPECT_EQ(directory_.ReadUser(BudgetDn(user)), cleared) << Utf8(BudgetDn(user));
    }

    const BridgedRun back = Run(Converted(PreviousValues(runFolder, run)), Folder("zurueck"));
    EXPECT_EQ(back.exitCode, 0u) << Describe(back);
    ASSERT_GE(back.output.size(), 2u) << Describe(back);
    EXPECT_EQ(std::vector<std::string>(back.output.end() - 2, back.output.end()),
              (std::vector<std::string>{"title: 30 gesetzt",
                                        "Fertig: 30 Benutzer geändert, 0 unverändert, 0 mit Fehlern."}))
        << Describe(back);
    ExpectBudgetUsersAsTheyWere(directory_);
}

// A server that does not answer before the run has changed anything (here:
// none at the port the bridge is given) ends the run with nothing changed.
TEST_F(OnlyChanges, AServerThatDoesNotAnswerWhileTheRunReadsEndsItBeforeAnyChange)
{
    const std::wstring dn = L"CN=Ohne Server" + kUnit;
    const std::vector<ListUser> users{{"Alt;;Neu;;;;;;" + Utf8(dn), dn, {{L"sn", L"Alt"}}, {{L"sn", L"Alt"}}}};
    SetUp(users);
    const std::string script = Script(users);
    BridgedRun run;
    {
        const test_support::ScopedEnvironment noServer("STANDORT_VERZEICHNIS_PORT", "1");
        run = Run(script, dir_.Root());
    }

    EXPECT_EQ(run.exitCode, 2u) << Describe(run);
    ASSERT_EQ(run.output.size(), 2u) << Describe(run);
    EXPECT_TRUE(run.output[0].starts_with("Lesen aus dem Verzeichnis nicht möglich: ")) << run.output[0];
    EXPECT_TRUE(run.output[0].ends_with(" (0x8007203A)")) << run.output[0];
    EXPECT_EQ(run.output[1], "Nichts geändert.");
    EXPECT_TRUE(PreviousValueLists(dir_.Root()).empty());
    EXPECT_EQ(directory_.ReadUser(dn), users[0].before);
}

// The server killed in the middle of a run (here: as the run writes the
// second user's previous values, right before its change): the change sent
// without an answer may be in, so its user is reported as possibly changed
// and keeps its rows; nothing more is sent, and the users after it are
// counted as not tried. These tests have a server of their own.
class OnlyChangesLostServer : public OnlyChanges {};

TEST_F(OnlyChangesLostServer, AServerLostMidRunStopsEveryFurtherChange)
{
    std::vector<ListUser> users;
    for (const wchar_t* name : {L"Anna", L"Bernd", L"Clara"}) {
        const std::wstring dn = L"CN=Verloren " + std::wstring(name) + kUnit;
        users.push_back({"Alt;;Neu;;;;;;" + Utf8(dn), dn, {{L"sn", L"Alt"}, {L"title", L"Alt"}}, {}});
    }
    SetUp(users);
    const std::string killServer = "        appends = appends + 1\r\n"
                                   "        If appends = 2 Then WScript.CreateObject(\"WScript.Shell\").Run \"/bin/kill -KILL " +
                                   rtl::EnvironmentVariable("STANDORT_VERZEICHNIS_PID") + "\", 0, True\r\n";
    const BridgedRun run = Run("Dim appends\r\n" + FileSystemWith("", killServer) + Script(users), dir_.Root());

    EXPECT_EQ(run.exitCode, 3u) << Describe(run);
    const std::string previous = PreviousValues(dir_.Root(), run);
    ASSERT_EQ(run.output.size(), 6u) << Describe(run);
    EXPECT_EQ(run.output[0], "Zeile 2 (" + Utf8(users[0].dn) + "): title \"Alt\" -> \"Neu\"");
    // The error the server's loss raised, as the run names it.
    const std::string maybePrefix = "Fehler in Zeile 3 (" + Utf8(users[1].dn) + "): keine Antwort (";
    const std::string maybeSuffix = "); vielleicht geändert, die vorherigen Werte stehen in der Liste";
    ASSERT_TRUE(run.output[1].starts_with(maybePrefix) && run.output[1].ends_with(maybeSuffix)) << run.output[1];
    const std::string lost =
        run.output[1].substr(maybePrefix.size(), run.output[1].size() - maybePrefix.size() - maybeSuffix.size());
    EXPECT_TRUE(lost.ends_with(" (0x8007203A)")) << lost;
    EXPECT_EQ(std::vector<std::string>(run.output.begin() + 2, run.output.end()),
              (std::vector<std::string>{
                  "Vorherige Werte: " + previous,
                  "title: 1 geändert",
                  "Verbindung zum Verzeichnis verloren (" + lost + "): 1 Benutzer nicht versucht.",
                  "Abgebrochen: 1 Benutzer geändert, 1 vielleicht geändert, 1 nicht versucht, 0 unverändert, 0 mit "
                  "Fehlern.",
              }))
        << Describe(run);
    // The change without an answer was the run's last call.
    ASSERT_FALSE(run.record.empty());
    EXPECT_EQ(run.record.back(), Call("SetInfo", users[1].dn, {}, "0x8007203A")) << Describe(run);
    EXPECT_EQ(test_support::Utf16FileLines(previous),
              (std::vector<std::string>{std::string(kRecordHeader), RecordRow(users[0].dn, "title", "Alt", "Neu"),
                                        RecordRow(users[1].dn, "title", "Alt", "Neu")}));
}

}  // namespace
