#include "velmora/app/fmain.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "fmain_fixture.h"
#include "rtl/command_line.h"
#include "rtl/wide_text.h"
#include "test_support/files.h"
#include "velmora/cli/converter.h"

namespace {

using velmora_testing::FmainTest;
using velmora_testing::kHeader;
using velmora_testing::kProblemCounts;
using velmora_testing::kProblems;
using win32_testing::Click;

constexpr std::string_view kUsers =
    "Vorname;Name;Titel;Abteilung;Telefon;Mobil;Fax;Login;DN\r\n"
    "J\xFCrgen;M\xFCller;;Einkauf;100;;;jm;CN=J\xFCrgen M\xFCller,OU=Benutzer\r\n"
    "Anna;\"Schmidt; Dr.\";;IT;200;;;as;CN=Anna Schmidt,OU=Benutzer\r\n"
    "Bernd;Bauer;;Lager;300;;;bb;CN=Bernd Bauer,OU=Benutzer\r\n";

// What velmora-cli writes from the list `list` to `script` with the
// parameters `switches` in front.
std::string ConverterScript(const std::string& list, const std::string& script, std::vector<std::string> switches)
{
    switches.insert(switches.begin(), "velmora-cli");
    switches.push_back(list);
    switches.push_back(script);
    EXPECT_EQ(velmora::RunConverter(rtl::CommandLine(switches)).exitCode, velmora::exit_code::kSuccess);
    return test_support::ReadBytes(script);
}

std::string Written(const std::string& script, int users)
{
    return "Skript geschrieben: " + script + " (" + std::to_string(users) + " Benutzer)";
}

TEST_F(FmainTest, StartsWithDefaultPathsTwoEmptyRowsAndTheScriptButtonDisabled)
{
    EXPECT_EQ(win32::WindowText(fmain.Handle()), "Velmora");
    EXPECT_EQ(csv.Text(), "d:\\transfer\\benutzer.csv");
    EXPECT_EQ(skript.Text(), "d:\\transfer\\velmora.vbs");
    EXPECT_EQ(btread.Text(), "Einlesen");
    EXPECT_EQ(btvb.Text(), "Skript");
    EXPECT_FALSE(btvb.Enabled());
    EXPECT_TRUE(grid.HasHeader());
    EXPECT_EQ(grid.Rows(), 1);
    EXPECT_EQ(grid.Columns(), 9);
    EXPECT_EQ(grid.ColumnWidth(8), 120);
    EXPECT_TRUE(IsZoomed(fmain.Handle()));
    EXPECT_EQ(StatusBar1.Text(), "");
}

TEST_F(FmainTest, AMoveToAMonitorOf144DpiRescalesFontsAndBounds)
{
    win32_testing::ExpectFontsRescaled(fmain.Handle(), 144);

    // Described at 295, 10, 75 x 25.
    EXPECT_EQ(win32_testing::BoundsInParent(btread.Handle()), (win32::Bounds{443, 15, 113, 38}));
    EXPECT_EQ(grid.ColumnWidth(8), 180);
}

// The path is used as typed, also with letters outside the ANSI code page.
class FmainImportTest : public FmainTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(FmainImportTest, EnablesTheScriptButtonAndShowsTheListUnderItsHeader)
{
    Import(GetParam(), kUsers);

    EXPECT_TRUE(btvb.Enabled());
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_TRUE(grid.HasHeader());
    EXPECT_EQ(grid.Rows(), 3);
    EXPECT_EQ(grid.Header(0), L"Vorname");
    EXPECT_EQ(grid.Header(8), L"DN");
    EXPECT_EQ(grid.Cell(0, 0), rtl::AnsiToWide("J\xFCrgen"));
    EXPECT_EQ(grid.Cell(1, 1), L"Schmidt; Dr.");
    EXPECT_EQ(grid.Cell(2, 8), L"CN=Bernd Bauer,OU=Benutzer");
}

INSTANTIATE_TEST_SUITE_P(Paths, FmainImportTest,
                         ::testing::Values("benutzer.csv", "Benutzer \xC3\x84nderung \xE2\x82\xAC \xCE\xA9.csv"));

TEST_F(FmainTest, ASecondShorterListShrinksTheGrid)
{
    Import("lang.csv", kUsers);
    Import("kurz.csv", std::string(kHeader) + "\r\nEva;Engel\r\n");

    EXPECT_EQ(grid.Rows(), 1);
    EXPECT_EQ(grid.Cell(0, 0), L"Eva");
    EXPECT_EQ(grid.Cell(0, 2), L"");
}

struct DialogCase {
    std::optional<std::string> answer;
    std::string expectedCsv;
};

class FmainDialogTest : public FmainTest, public ::testing::WithParamInterface<DialogCase> {};

TEST_P(FmainDialogTest, ConfirmingSetsTheListPathCancellingKeepsIt)
{
    ui.openAnswer = GetParam().answer;
    Click(SpeedButton1);

    ASSERT_EQ(ui.openRequests.size(), 1u);
    EXPECT_EQ(ui.openRequests[0].filter, "CSV-Dateien|*.csv|Alle Dateien|*.*");
    EXPECT_EQ(ui.openRequests[0].filterIndex, 1);
    EXPECT_EQ(ui.openRequests[0].owner, fmain.Handle());
    EXPECT_EQ(csv.Text(), GetParam().expectedCsv);
}

TEST_F(FmainTest, TheDialogStartsInTheFolderOfTheListInTheFieldWhereThatExists)
{
    const std::pair<std::string, std::string> cases[] = {
        {dir.Path("neu.csv"), dir.Root() + "\\"},
        {dir.Path("fehlt\\neu.csv"), ""},
        {"neu.csv", ""},
    };
    for (const auto& [list, folder] : cases) {
        csv.SetText(list);
        Click(SpeedButton1);
        EXPECT_EQ(ui.openRequests.back().initialDir, folder) << list;
    }
}

// Pressed with the mouse, the folder button keeps the focus off itself, so
// that the keys reach the field again once the dialog has closed.
TEST_F(FmainTest, TheFolderButtonLeavesTheFocusInTheField)
{
    SetFocus(csv.Handle());
    SendMessageW(SpeedButton1.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    SendMessageW(SpeedButton1.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(2, 2));

    EXPECT_EQ(ui.openRequests.size(), 1u);
    EXPECT_EQ(GetFocus(), csv.Handle());
}

INSTANTIATE_TEST_SUITE_P(Answers, FmainDialogTest,
                         ::testing::Values(DialogCase{std::nullopt, "d:\\transfer\\benutzer.csv"},
                                           DialogCase{"C:\\Listen\\M\xC3\xA4rz.csv", "C:\\Listen\\M\xC3\xA4rz.csv"}));

// A list whose import fails or brings no row: first as the window's first
// import, then after a good list. Neither the lists nor an earlier script
// may suffer from it.
struct FailedImportCase {
    const char* name;
    std::optional<std::string> content;  // nothing: no file under the path
    std::string message;                 // the import's box; "%s" is the list's path
    bool enablesScript;                  // as the first import
    bool keepsTheGoodRows;               // after the good list
    std::wstring firstCell;              // what the grid's first row shows after the first import
};

void PrintTo(const FailedImportCase& failed, std::ostream* out)
{
    *out << failed.name;
}

class FmainFailedImportTest : public FmainTest, public ::testing::WithParamInterface<FailedImportCase> {
protected:
    // The texts of the boxes shown since the last call.
    std::vector<std::string> TakeMessages()
    {
        std::vector<std::string> texts;
        for (const win32::MessageRequest& message : ui.messages) texts.push_back(message.text);
        ui.messages.clear();
        return texts;
    }

    std::vector<std::string> ImportMessages(const std::string& path) const
    {
        const std::string& message = GetParam().message;
        if (message.empty()) return {};
        const std::size_t at = message.find("%s");
        return {at == std::string::npos ? message : message.substr(0, at) + path + message.substr(at + 2)};
    }

    void ImportFailed()
    {
        if (GetParam().content) test_support::WriteBytes(failed, *GetParam().content);
        csv.SetText(failed);
        Click(btread);
    }

    void ScriptTo(const std::string& path)
    {
        skript.SetText(path);
        Click(btvb);
    }

    const std::string failed = dir.Path("fehler.csv");
    const std::string good = dir.Path("benutzer.csv");
    const std::string earlierScript = dir.Path("velmora.vbs");
};

constexpr std::string_view kEarlierScript = "Const ADS_PROPERTY_CLEAR = 1\r\n' gut\r\n";
const std::string kNoUsers = "Die Benutzerliste enthält keine Benutzer.";
const std::string kOverwrites = "Das Skript würde die Benutzerliste überschreiben: ";

TEST_P(FmainFailedImportTest, LeavesTheListsAndAnEarlierScriptAsTheyWere)
{
    const FailedImportCase& failedCase = GetParam();
    test_support::WriteBytes(earlierScript, kEarlierScript);

    // As the window's first import: the table holds no list, so no script.
    ImportFailed();
    EXPECT_EQ(TakeMessages(), ImportMessages(failed));
    EXPECT_EQ(btvb.Enabled(), failedCase.enablesScript);
    EXPECT_EQ(grid.HasHeader(), failedCase.firstCell.empty());
    EXPECT_EQ(grid.Rows(), 1);
    EXPECT_EQ(grid.Cell(0, 0), failedCase.firstCell);
    if (failedCase.enablesScript) {
        ScriptTo(earlierScript);
        EXPECT_EQ(TakeMessages(), std::vector<std::string>{kNoUsers});
    }

    // After a good list, with the script aimed at each list and at the
    // earlier script.
    Import("benutzer.csv", kUsers);
    ASSERT_TRUE(TakeMessages().empty());
    ImportFailed();
    EXPECT_EQ(TakeMessages(), ImportMessages(failed));
    EXPECT_EQ(grid.Rows(), failedCase.keepsTheGoodRows ? 3 : 1);
    for (const std::string& script : {good, failed, earlierScript}) {
        ScriptTo(script);
        std::vector<std::string> expected;
        if (!failedCase.keepsTheGoodRows)
            expected = {kNoUsers};
        else if (script != earlierScript && (script == good || failedCase.content))
            expected = {kOverwrites + script};
        else
            expected = {Written(script, 3)};
        EXPECT_EQ(TakeMessages(), expected) << script;
    }

    EXPECT_EQ(test_support::ReadBytes(good), kUsers);
    if (failedCase.content) {
        EXPECT_EQ(test_support::ReadBytes(failed), *failedCase.content);
    }
    const std::string script = test_support::ReadBytes(earlierScript);
    if (failedCase.keepsTheGoodRows) {
        EXPECT_NE(script.find("CN=Bernd Bauer,OU=Benutzer"), std::string::npos) << script;
    } else {
        EXPECT_EQ(script, kEarlierScript);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lists, FmainFailedImportTest,
    ::testing::Values(
        FailedImportCase{"Missing", std::nullopt, "Benutzerliste nicht gefunden: %s", false, true, L""},
        FailedImportCase{"NotText", std::string("PK\x03\x04\0\0\0\0", 8), "Die Datei ist keine Textdatei: %s", true,
                         true, L""},
        FailedImportCase{"BrokenUtf8", "\xEF\xBB\xBF" + std::string(kHeader) + "\r\nJ\xFCrgen;M\xFCller\r\n",
                         "Zeile 2 ist kein gültiges UTF-8: %s", true, true, L""},
        FailedImportCase{"MixedEncodings", std::string(kHeader) + "\r\nJ\xC3\xBCrgen;M\xFCller\r\n",
                         "Die Datei mischt Kodierungen: Zeile 2 ist kein UTF-8, andere Zeilen sind UTF-8: %s", true,
                         true, L""},
        // Nothing to read: the table keeps what it had.
        FailedImportCase{"Empty", "", "Die Benutzerliste enthält keine Benutzer: %s", true, true, L""},
        // The header line stays an ordinary row, as it cannot head nothing.
        FailedImportCase{"HeaderOnly", std::string(kHeader) + "\r\n", "Die Benutzerliste enthält keine Benutzer: %s",
                         true, false, L"Vorname"},
        // A run's record of previous values: its script would set each
        // user's surname to its DN.
        FailedImportCase{"PreviousValues",
                         "\xEF\xBB\xBF" "DN;Attribut;Vorher;Geschrieben\r\n\"CN=Anna Alt,OU=IT\";\"title\";\"a\";\"b\"\r\n",
                         "Das ist eine Liste der vorherigen Werte, keine Benutzerliste: %s", true, true, L""}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(FmainTest, TheScriptGoesToThePathInSkriptAtTheMomentOfPressing)
{
    skript.SetText(dir.Path("alt.vbs"));
    Import("benutzer.csv", kUsers);
    skript.SetText(dir.Path("neu.vbs"));
    Click(btvb);

    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].kind, win32::MessageKind::Plain);
    EXPECT_EQ(ui.messages[0].text, Written(dir.Path("neu.vbs"), 3));
    EXPECT_FALSE(std::filesystem::exists(test_support::FsPath(dir.Path("alt.vbs"))));
    const std::string script = test_support::ReadBytes(dir.Path("neu.vbs"));
    EXPECT_NE(script.find("CN=Bernd Bauer,OU=Benutzer"), std::string::npos);
}

TEST_F(FmainTest, TheScriptReplacesNeitherTheListInCsvNorTheListLastImported)
{
    Import("benutzer.csv", kUsers);
    test_support::WriteBytes(dir.Path("neu.csv"), kHeader);
    csv.SetText(dir.Path("neu.csv"));
    // Names in other letter case and with ".." reach the same files here.
    const std::string lastImported = dir.Path("BENUTZER.CSV");
    const std::string inCsv = dir.Path("sub\\..\\neu.csv");
    for (const std::string& script : {lastImported, inCsv}) {
        skript.SetText(script);
        Click(btvb);
    }

    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[0].kind, win32::MessageKind::Error);
    EXPECT_EQ(ui.messages[0].text, "Das Skript würde die Benutzerliste überschreiben: " + lastImported);
    EXPECT_EQ(ui.messages[1].text, "Das Skript würde die Benutzerliste überschreiben: " + inCsv);
    EXPECT_EQ(test_support::ReadBytes(dir.Path("benutzer.csv")), kUsers);
    EXPECT_EQ(test_support::ReadBytes(dir.Path("neu.csv")), kHeader);
}

TEST_F(FmainTest, AScriptThatCannotBeWrittenIsReportedAndTheWindowGoesOn)
{
    Import("benutzer.csv", kUsers);
    skript.SetText(dir.Root());  // a folder
    Click(btvb);

    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].kind, win32::MessageKind::Error);
    EXPECT_EQ(ui.messages[0].text, "Das ist ein Ordner, keine Datei: " + dir.Root());
    EXPECT_EQ(ui.messages[0].title, "velmora_window_tests");

    skript.SetText(dir.Path("danach.vbs"));
    Click(btvb);
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[1].text, Written(dir.Path("danach.vbs"), 3));
    EXPECT_TRUE(std::filesystem::exists(test_support::FsPath(dir.Path("danach.vbs"))));
}

}  // namespace

namespace {

TEST_F(FmainTest, MarksWhatTheDirectoryRefusesAndCountsItUnderTheTableUntilTheNextList)
{
    Import("probleme.csv", kProblems);
    ASSERT_TRUE(LineSays(kProblemCounts)) << StatusBar1.Text();

    // Grid rows: row 0 is line 2. The current cell, row 0 column 0, is
    // highlighted instead.
    const COLORREF refused = win32::StringGrid::MarkBackground(win32::CellMark::kError);
    const COLORREF sameUser = win32::StringGrid::MarkBackground(win32::CellMark::kWarning);
    const COLORREF normal = GetSysColor(COLOR_WINDOW);
    const struct {
        int row;
        int column;
        COLORREF background;
    } cells[] = {{1, 0, refused}, {2, 2, refused}, {3, 8, refused}, {0, 8, sameUser}, {4, 8, sameUser},
                 {0, 1, normal},  {1, 1, normal},  {2, 1, normal},  {3, 0, normal},   {5, 8, normal}};
    for (const auto& cell : cells)
        EXPECT_EQ(grid.Background(cell.row, cell.column), cell.background) << cell.row << ", " << cell.column;

    // The line names the reason of a marked cell once it is the current one.
    grid.Click(2, 2);
    EXPECT_EQ(StatusBar1.Text(), kProblemCounts + " \xe2\x80\x93 Zeile 4: Titel hat 129 Zeichen, das Verzeichnis "
                                                  "nimmt h\xc3\xb6" "chstens 128");
    grid.Click(4, 8);
    EXPECT_EQ(StatusBar1.Text(), kProblemCounts + " \xe2\x80\x93 Zeile 6: derselbe Benutzer wie Zeile 2");
    grid.Click(5, 0);
    EXPECT_EQ(StatusBar1.Text(), kProblemCounts);

    // A clean list: no mark is left.
    Import("sauber.csv", kUsers);
    ASSERT_TRUE(LineSays("3 Benutzer, keine Zeile markiert")) << StatusBar1.Text();
    for (const auto& [row, column] : {std::pair{1, 0}, {0, 8}, {2, 8}})
        EXPECT_EQ(grid.Background(row, column), normal) << row << ", " << column;
}

// "Skript" still writes the script of a list with such rows, and says how
// many the directory will refuse and what the script does at them.
TEST_F(FmainTest, TheScriptOfAListWithRefusedRowsComesWithAWarning)
{
    Import("probleme.csv", kProblems);
    // The VBScript stops at line 3: Anna's second line, 6, is never reached.
    const struct {
        std::string script;
        std::string then;
        std::string repeated;
    } cases[] = {
        {dir.Path("velmora.vbs"),
         "\n\nDas Verzeichnis wird 3 Zeilen ablehnen (in der Tabelle markiert). Das Skript "
         "h\xc3\xa4lt bei der ersten an, Zeile 3;",
         "1 Zeile ab Zeile 3 nennt denselben Benutzer wie eine andere (in der Tabelle markiert); das Skript erreicht "
         "sie nicht."},
        {dir.Path("velmora.ps1"),
         "\n\nDas Verzeichnis w\xc3\xbcrde 3 Zeilen ablehnen (in der Tabelle markiert). Das "
         "Skript meldet sie",
         "2 Zeilen nennen denselben Benutzer"},
    };
    for (const auto& script : cases) {
        skript.SetText(script.script);
        Click(btvb);

        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].kind, win32::MessageKind::Warning);
        EXPECT_TRUE(ui.messages[0].text.starts_with(Written(script.script, 6) + script.then)) << ui.messages[0].text;
        EXPECT_NE(ui.messages[0].text.find(script.repeated), std::string::npos) << ui.messages[0].text;
        EXPECT_TRUE(std::filesystem::exists(test_support::FsPath(script.script)));
        ui.messages.clear();
    }
}

// A path ending in .ps1, in any case, gets exactly velmora-cli's PowerShell
// script; any other path the window's VBScript, exactly velmora-cli's without
// a switch.
TEST_F(FmainTest, TheScriptPathChoosesPowerShellOrVbScriptAsTheConverterWritesThem)
{
    Import("benutzer.csv", kUsers);
    const std::string list = dir.Path("benutzer.csv");
    const struct {
        const char* name;
        std::vector<std::string> switches;
    } cases[] = {{"velmora.ps1", {"--powershell"}}, {"VELMORA.PS1", {"--powershell"}}, {"Velmora.Ps1", {"--powershell"}},
                 {"velmora.vbs", {}},               {"velmora.ps1.txt", {}},           {"velmora", {}}};
    for (const auto& script : cases) {
        const std::string path = dir.Path(std::string("fenster\\") + script.name);
        std::filesystem::create_directories(test_support::FsPath(dir.Path("fenster")));
        skript.SetText(path);
        Click(btvb);

        ASSERT_EQ(ui.messages.size(), 1u) << script.name;
        EXPECT_EQ(ui.messages[0].kind, win32::MessageKind::Plain);
        EXPECT_EQ(ui.messages[0].text, Written(path, 3));
        EXPECT_EQ(test_support::ReadBytes(path), ConverterScript(list, dir.Path(script.name), script.switches))
            << script.name;
        ui.messages.clear();
    }
}

// The same-file guards hold for the PowerShell script: it never replaces
// the list the table shows, however its name is spelt.
TEST_F(FmainTest, APowerShellScriptNeverReplacesTheList)
{
    Import("liste.ps1", kUsers);
    const std::string script = dir.Path("LISTE.PS1");
    skript.SetText(script);
    Click(btvb);

    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].kind, win32::MessageKind::Error);
    EXPECT_EQ(ui.messages[0].text, "Das Skript würde die Benutzerliste überschreiben: " + script);
    EXPECT_EQ(test_support::ReadBytes(dir.Path("liste.ps1")), kUsers);
}

// Return, as the message loop hands it to the dialog manager, presses
// "Einlesen", which has the focus from the start.
TEST_F(FmainTest, ReturnAtTheStartPressesEinlesen)
{
    test_support::WriteBytes(dir.Path("benutzer.csv"), kUsers);
    csv.SetText(dir.Path("benutzer.csv"));
    win32_testing::PumpMessages();
    ASSERT_EQ(GetFocus(), btread.Handle());
    MSG key{btread.Handle(), WM_KEYDOWN, VK_RETURN, 0, 0, {}};
    IsDialogMessageW(fmain.Handle(), &key);

    EXPECT_EQ(grid.Rows(), 3);
    EXPECT_TRUE(btvb.Enabled());
}

TEST_F(FmainTest, ShowsEveryCharacterOfAUnicodeListAndNoMarkInTheHeader)
{
    const std::string list = "Vorname;Name;Titel;Abteilung;Telefon;Mobil;Fax;Login;DN\r\n"
                             "\xc5\x81ukasz;Wr\xc3\xb3" "bel;\xf0\x9f\x9a\x80;\xe7\x8e\x8b;;;;;CN=x\r\n"
                             "Anna;Schmidt;;;;;;;CN=y\r\n";
    Import("utf8.csv", "\xef\xbb\xbf" + list);

    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(grid.Header(0), L"Vorname");
    EXPECT_EQ(grid.Cell(0, 0), L"\u0141ukasz");
    EXPECT_EQ(grid.Cell(0, 1), L"Wr\u00f3bel");
    EXPECT_EQ(grid.Cell(0, 2), L"\U0001F680");
    EXPECT_EQ(grid.Cell(0, 3), L"\u738b");
}

}  // namespace
