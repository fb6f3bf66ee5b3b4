#include "velmora/cli/converter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <set>
#include <string_view>
#include <vector>

#include "test_support/files.h"
#include "test_support/write_protection.h"
#include "utf16_text.h"

#ifdef _WIN32
#include <windows.h>

#include "rtl/wide_text.h"
#endif

namespace {

using test_support::ReadBytes;
using test_support::WriteBytes;

// GoogleTest makes a fresh object for every test, so each has a TempDir of its own. Neither the
// list nor the script is created here: a test that needs one writes it itself.
class Converter : public testing::Test {
protected:
    // Puts a program name in front of the parameters, as a command line has it. The vector is
    // taken by value, so a test can pass the same parameters again after a run.
    velmora::ConverterResult Run(std::vector<std::string> parameters)
    {
        parameters.insert(parameters.begin(), "velmora-cli");
        return velmora::RunConverter(rtl::CommandLine(std::move(parameters)));
    }

    // Has to stay above the two paths: members are initialized in the order of their declaration,
    // and both paths are made by calling dir_.Path.
    test_support::TempDir dir_;
    std::string list_ = dir_.Path("benutzer.csv");
    std::string script_ = dir_.Path("velmora.vbs");
};

TEST_F(Converter, WritesTheScriptAndReportsTheUserBlocks)
{
    WriteBytes(list_, "Name;Vorname;T;A;Tel;Mobil;Fax;Bem;DN\r\nA;a;;;;;;;CN=A\r\nB;b;;;;;;;CN=B\r\n");
    const velmora::ConverterResult result = Run({list_, script_});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.output, "Skript geschrieben: " + script_ + " (2 Benutzer)\n");
    EXPECT_EQ(result.error, "");
    const std::string script = ReadBytes(script_);
    EXPECT_TRUE(script.starts_with("Const ADS_PROPERTY_CLEAR = 1\r\n"));
    // The echo line puts the first name before the surname, so the row `B;b` shows up as `b B`.
    EXPECT_NE(script.find("wscript.echo \"b B\"\r\n"), std::string::npos);
}

TEST_F(Converter, TheSwitchAnywhereWritesTheScriptThatCarriesOnPastErrors)
{
    WriteBytes(list_, "Name;Vorname\r\nA;a\r\nB;b\r\n");
    const std::vector<std::string> placements[] = {{"--weiter-bei-fehlern", list_, script_},
                                                   {list_, "--weiter-bei-fehlern", script_},
                                                   {list_, script_, "--weiter-bei-fehlern"}};
    for (const std::vector<std::string>& parameters : placements) {
        // Removed before each round, so that the run has to write the script itself; the one from
        // the round before would satisfy the checks below.
        std::filesystem::remove(test_support::FsPath(script_));
        const velmora::ConverterResult result = Run(parameters);
        EXPECT_EQ(result.exitCode, 0) << result.error;
        EXPECT_EQ(result.output, "Skript geschrieben: " + script_ + " (2 Benutzer)\n");
        const std::string script = ReadBytes(script_);
        EXPECT_NE(script.find("\r\nOn Error Resume Next\r\n"), std::string::npos);
        EXPECT_NE(script.find("\r\nEndUser 3, \"\"\r\n"), std::string::npos);
    }
    // Without it the script is the window's.
    Run({list_, script_});
    // Looks for the shorter `On Error`, so that any such statement is noticed and not just the
    // exact line searched for above.
    EXPECT_EQ(ReadBytes(script_).find("On Error"), std::string::npos);
}

TEST_F(Converter, EitherSwitchAnywhereWithTheOtherOrAloneWritesTheScriptThatChangesOnlyWhatDiffers)
{
    WriteBytes(list_, "Name;Vorname\r\nA;a\r\nB;b\r\n");
    // The last two placements give both switches, once in each order. The ChangeUser line checked
    // below shows that the only-changes style wins both times.
    const std::vector<std::string> placements[] = {{"--nur-aenderungen", list_, script_},
                                                   {list_, script_, "--nur-aenderungen"},
                                                   {"--weiter-bei-fehlern", list_, "--nur-aenderungen", script_},
                                                   {"--nur-aenderungen", "--weiter-bei-fehlern", list_, script_}};
    for (const std::vector<std::string>& parameters : placements) {
        std::filesystem::remove(test_support::FsPath(script_));
        const velmora::ConverterResult result = Run(parameters);
        EXPECT_EQ(result.exitCode, 0) << result.error;
        EXPECT_EQ(result.output, "Skript geschrieben: " + script_ + " (2 Benutzer)\n");
        EXPECT_NE(ReadBytes(script_).find("\r\nChangeUser 3, \"\", \"LDAP://\", Array(\"B\", \"b\", \"\", \"\", \"\", \"\", \"\")\r\n"),
                  std::string::npos);
    }
}

// Nothing after a Ctrl+Z where a line begins is read; its line is named,
// since the users after it are silently missing otherwise.
TEST_F(Converter, NamesTheLineOfACtrlZThatEndsTheListEarly)
{
    // The literal is split after \x1a because a hex escape takes in every hex digit that follows:
    // together with the B it would be read as the single number 0x1AB.
    WriteBytes(list_, "Name;Vorname\r\nA;a;;;;;;;CN=A\r\n\x1a" "B;b;;;;;;;CN=B\r\n");
    const velmora::ConverterResult result = Run({list_, script_});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.output, "Skript geschrieben: " + script_ + " (1 Benutzer)\n");
    EXPECT_EQ(result.error, "Zeile 3: Strg+Z beendet die Liste, was danach steht, wird nicht gelesen\n");

    // Here the Ctrl+Z is the last byte of the file. No user is lost behind it, so no note is
    // expected.
    WriteBytes(list_, "Name;Vorname\r\nA;a;;;;;;;CN=A\r\n\x1a");
    EXPECT_EQ(Run({list_, script_}).error, "");
}

// The PowerShell script wins over both other switches, wherever they stand.
TEST_F(Converter, ThePowerShellSwitchAnywhereWritesThePowerShellScript)
{
    WriteBytes(list_, "Name;Vorname\r\nA;a\r\n\r\nB;b\r\n");
    const std::string script = dir_.Path("velmora.ps1");
    const std::vector<std::string> placements[] = {{"--powershell", list_, script},
                                                   {list_, script, "--powershell", "--nur-aenderungen"},
                                                   {"--nur-aenderungen", "--weiter-bei-fehlern", list_, "--powershell",
                                                    script}};
    for (const std::vector<std::string>& parameters : placements) {
        std::filesystem::remove(test_support::FsPath(script));
        const velmora::ConverterResult result = Run(parameters);
        EXPECT_EQ(result.exitCode, 0) << result.error;
        EXPECT_EQ(result.output, "Skript geschrieben: " + script + " (2 Benutzer)\n");
        EXPECT_EQ(result.error, "Zeile 3: leer, übersprungen\nZeile 2: kein DN\nZeile 4: kein DN\n");
        const std::string written = ReadBytes(script);
        // The script has to begin with the UTF-8 byte order mark: Windows PowerShell reads a
        // script without one as ANSI text, and umlauts would come out wrong.
        EXPECT_TRUE(written.starts_with("\xEF\xBB\xBF"));
        // A user's row is cut by tabs into list line, DN and seven values. The empty DN leaves two
        // tabs between `4` and `B`, and the five empty values leave five tabs after `b`.
        EXPECT_NE(written.find("\r\n4\t\tB\tb\t\t\t\t\t\r\n"), std::string::npos);
    }
}

TEST_F(Converter, APowerShellScriptIsAnyPathEndingInPs1InAnyCase)
{
    WriteBytes(list_, "Name;Vorname\r\nA;a\r\n");
    // `.ps1` is the shortest name that passes, an ending with nothing in front of it.
    for (const char* name : {"a.ps1", "B.PS1", "c.Ps1", ".ps1"}) {
        const velmora::ConverterResult result = Run({"--powershell", list_, dir_.Path(name)});
        EXPECT_EQ(result.exitCode, 0) << name << ": " << result.error;
        EXPECT_TRUE(std::filesystem::exists(test_support::FsPath(dir_.Path(name)))) << name;
    }
    // Near misses: the ending is not the last one, the dot is missing, the digit is missing, and a
    // letter l stands in place of the 1.
    for (const char* name : {"a.ps1.txt", "ps1", "a.ps", "a.psl"}) {
        const std::string path = dir_.Path(name);
        const velmora::ConverterResult result = Run({"--powershell", list_, path});
        EXPECT_EQ(result.exitCode, 2) << name;
        EXPECT_EQ(result.error, "Das PowerShell-Skript muss auf .ps1 enden: " + path + "\n");
        EXPECT_FALSE(std::filesystem::exists(test_support::FsPath(path))) << name;
    }
}

// Blank rows (nine empty cells: an empty line, a last extra line end) are
// no users of the script that changes only what differs: left out, named
// before the rows without a distinguished name, not counted; the window's
// script keeps them.
TEST_F(Converter, TheOnlyChangesScriptLeavesBlankRowsOutAndNamesThem)
{
    std::string list = "Name;Vorname;T;A;Tel;Mobil;Fax;Bem;DN\r\nA;a;;;;;;;CN=A\r\n\r\n ; ;\r\nB;b\r\n";
    for (int i = 0; i < 20; ++i) list += "\r\n";
    WriteBytes(list_, list);
    const velmora::ConverterResult result = Run({"--nur-aenderungen", list_, script_});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.output, "Skript geschrieben: " + script_ + " (2 Benutzer)\n");
    std::string blank = "Zeile 3: leer, übersprungen\nZeile 4: leer, übersprungen\n";
    for (int line = 6; line <= 23; ++line) blank += "Zeile " + std::to_string(line) + ": leer, übersprungen\n";
    EXPECT_EQ(result.error, blank + "und 2 weitere leere Zeilen, übersprungen\nZeile 5: kein DN\n");
    const std::string script = ReadBytes(script_);
    EXPECT_NE(script.find("\r\nChangeUser 2, "), std::string::npos);
    EXPECT_NE(script.find("\r\nChangeUser 5, "), std::string::npos);
    EXPECT_EQ(script.find("\r\nChangeUser 3, "), std::string::npos);

    const velmora::ConverterResult window = Run({list_, script_});
    // All lines below the header, 2 to 25, make 24 users here, whether blank or not.
    EXPECT_EQ(window.output, "Skript geschrieben: " + script_ + " (24 Benutzer)\n");
}

// Rows without a distinguished name are written, and named by their line.
struct MissingDnCase {
    const char* name;
    int usersWithoutDn;  // after one user with a DN, on lines 3, 4, ...
    std::string report;
};

void PrintTo(const MissingDnCase& missing, std::ostream* out)
{
    *out << missing.name;
}

// Both ends are included, so NamedLines(3, 22) gives 20 messages, which is as many as a report
// names before it merely counts the rest.
std::string NamedLines(int first, int last)
{
    std::string lines;
    for (int line = first; line <= last; ++line) lines += "Zeile " + std::to_string(line) + ": kein DN\n";
    return lines;
}

// Takes the folder and Run from Converter and adds the parameter alone. It uses WithParamInterface
// because Converter is a testing::Test already; TestWithParam would bring in a second one.
class ConverterMissingDn : public Converter, public testing::WithParamInterface<MissingDnCase> {};

TEST_P(ConverterMissingDn, NamesTheRowsOnStandardErrorAndStillWritesThem)
{
    std::string list = "Name;Vorname;T;A;Tel;Mobil;Fax;Bem;DN\r\nA;a;;;;;;;CN=A\r\n";
    for (int i = 0; i < GetParam().usersWithoutDn; ++i) list += "B;b;;;;;;;\r\n";
    WriteBytes(list_, list);
    const velmora::ConverterResult result = Run({list_, script_});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.output, "Skript geschrieben: " + script_ + " (" + std::to_string(1 + GetParam().usersWithoutDn) +
                                 " Benutzer)\n");
    EXPECT_EQ(result.error, GetParam().report);
    const std::string script = ReadBytes(script_);
    std::size_t unbound = 0;
    // The closing quote right after the slashes limits the count to users without a DN; the bind
    // path of A goes on with `CN=A` and is not found. The ++at steps past the start of a hit,
    // without which find would return the same place forever.
    for (std::size_t at = 0; (at = script.find("GetObject(\"LDAP://\")", at)) != std::string::npos; ++at) ++unbound;
    EXPECT_EQ(unbound, static_cast<std::size_t>(GetParam().usersWithoutDn));
}

INSTANTIATE_TEST_SUITE_P(
    Counts, ConverterMissingDn,
    testing::Values(MissingDnCase{"None", 0, ""},
                    MissingDnCase{"Two", 2, "Zeile 3: kein DN\nZeile 4: kein DN\n"},
                    MissingDnCase{"Twenty", 20, NamedLines(3, 22)},
                    MissingDnCase{"OneMore", 21, NamedLines(3, 22) + "und 1 weitere Zeile ohne DN\n"},
                    MissingDnCase{"FiveMore", 25, NamedLines(3, 22) + "und 5 weitere Zeilen ohne DN\n"}),
    [](const auto& test) { return test.param.name; });

#ifdef _WIN32
// The path in 8.3 names, as old programs pass it on.
std::string ShortName(const std::string& path)
{
    std::wstring shortPath(MAX_PATH, L'\0');
    // On success GetShortPathNameW returns the length without the terminating null, so this cuts
    // the buffer down to the path itself.
    shortPath.resize(GetShortPathNameW(rtl::Utf8ToWide(path).c_str(), shortPath.data(), MAX_PATH));
    return rtl::WideToUtf8(shortPath);
}
#endif

// The names in the test's folder.
std::set<std::string> Names(const test_support::TempDir& dir)
{
    // A set, because a directory_iterator promises no order: sorted names let two listings be
    // compared directly.
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(test_support::FsPath(dir.Root()))) {
        // In C++20 u8string() gives char8_t units, which a std::string does not accept as they
        // are. They are copied one by one, so the names are UTF-8 on every platform.
        const std::u8string name = entry.path().filename().u8string();
        names.emplace(name.begin(), name.end());
    }
    return names;
}

// Each path reaches the list by another route: its plain path, relative to the working folder,
// through a subfolder and back, by a hard link, and by what the platform adds, such as other case
// and a short name or a symbolic link. A comparison of path texts would catch only the first.
TEST_F(Converter, AScriptPathThatNamesTheUserListIsExit2AndWritesNothing)
{
    constexpr std::string_view kList = "Name;Vorname\r\nA;a\r\n";
    WriteBytes(list_, kList);
    // The folder has to exist for `sub/../benutzer.csv`: POSIX systems resolve a path part by part
    // and fail at a missing one.
    std::filesystem::create_directory(test_support::FsPath(dir_.Path("sub")));
    std::filesystem::create_hard_link(test_support::FsPath(list_), test_support::FsPath(dir_.Path("hart.csv")));
#ifdef _WIN32
    const std::vector<std::string> otherNames = {dir_.Path("BENUTZER.CSV"), dir_.Root() + "\\sub\\..\\Benutzer.csv",
                                                 ShortName(list_)};
    // Guards the case itself. On a volume that makes no short names the call returns the long
    // name, and the path would then test nothing new.
    EXPECT_NE(ShortName(list_), list_);
#else
    std::filesystem::create_symlink(test_support::FsPath(list_), test_support::FsPath(dir_.Path("link.csv")));
    const std::vector<std::string> otherNames = {dir_.Path("link.csv")};
#endif
    // Taken after the links are made, so that a difference at the end can come only from the runs.
    const std::set<std::string> before = Names(dir_);

    // Relative paths are taken in the folder the converter runs in.
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(test_support::FsPath(dir_.Root()));
    std::vector<std::string> scripts = {list_, "./benutzer.csv", "sub/../benutzer.csv", dir_.Path("hart.csv")};
    scripts.insert(scripts.end(), otherNames.begin(), otherNames.end());
    for (const std::string& script : scripts) {
        const velmora::ConverterResult result = Run({list_, script});
        EXPECT_EQ(result.exitCode, 2) << script;
        // The message repeats the path as it was typed, not a resolved form of it.
        EXPECT_EQ(result.error, "Das Skript würde die Benutzerliste überschreiben: " + script + "\n");
        EXPECT_EQ(result.output, "");
    }
    // The working folder belongs to the whole process, so later tests would inherit it. EXPECT
    // macros do not leave the function, so this line is reached even after a failed check in the
    // loop.
    std::filesystem::current_path(previous);
    EXPECT_EQ(ReadBytes(list_), kList);
    EXPECT_EQ(Names(dir_), before);
}

TEST_F(Converter, AnotherFileWithTheSameContentMayBeReplaced)
{
    // The counterpart to the test before: the two files hold the same bytes but are not the same
    // file, so a check by content would wrongly refuse this run.
    WriteBytes(list_, "Name\r\nA\r\n");
    WriteBytes(script_, "Name\r\nA\r\n");
    EXPECT_EQ(Run({list_, script_}).exitCode, 0);
    EXPECT_TRUE(ReadBytes(script_).starts_with("Const ADS_PROPERTY_CLEAR = 1\r\n"));
}

TEST_F(Converter, UsageTextOnRequest)
{
    const velmora::ConverterResult help = Run({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.output.starts_with("Aufruf: velmora-cli [--weiter-bei-fehlern | --nur-aenderungen | --powershell]\n"
                                        "                    [BENUTZERLISTE [SKRIPT]]\n"))
        << help.output;
    // The spaces in these three searches pin the layout. Each switch is padded to 22 characters
    // (20 + 2, 17 + 5 and 12 + 10), so that all descriptions begin in the same column.
    EXPECT_NE(help.output.find("\n  --weiter-bei-fehlern  "), std::string::npos) << help.output;
    EXPECT_NE(help.output.find("\n  --nur-aenderungen     "), std::string::npos) << help.output;
    EXPECT_NE(help.output.find("\n  --powershell          "), std::string::npos) << help.output;
    EXPECT_NE(help.output.find("Programmfensters: d:\\transfer\\benutzer.csv und d:\\transfer\\velmora.vbs (mit\n"
                               "--powershell: d:\\transfer\\velmora.ps1).\n"),
              std::string::npos)
        << help.output;
}

#ifndef _WIN32
TEST_F(Converter, UsesTheWindowsDefaultPathsForWhatIsOmitted)
{
    // Here d:\transfer\... is the folder d:/transfer below the working folder.
    const auto previous = std::filesystem::current_path();
    // The default paths count as relative on this platform, so the working folder decides where
    // they lead. It has to be set before the folder and the list are created below it.
    std::filesystem::current_path(test_support::FsPath(dir_.Root()));
    std::filesystem::create_directories("d:/transfer");
    WriteBytes("d:/transfer/benutzer.csv", "Name\r\nA\r\n");
    const velmora::ConverterResult result = Run({});
    std::filesystem::current_path(previous);
    EXPECT_EQ(result.exitCode, 0) << result.error;
    // The message shows the default path with its backslashes, while the check below finds the
    // file under forward slashes: the path is translated for the file system but not for display.
    EXPECT_EQ(result.output, "Skript geschrieben: d:\\transfer\\velmora.vbs (1 Benutzer)\n");
    // Looked up through dir_, since the working folder is already back to the previous one. This
    // also shows that the default was taken relative to the folder the run started in.
    EXPECT_TRUE(std::filesystem::exists(test_support::FsPath(dir_.Path("d:/transfer/velmora.vbs"))));

    // The PowerShell script goes beside it.
    std::filesystem::current_path(test_support::FsPath(dir_.Root()));
    const velmora::ConverterResult powerShell = Run({"--powershell"});
    std::filesystem::current_path(previous);
    EXPECT_EQ(powerShell.output, "Skript geschrieben: d:\\transfer\\velmora.ps1 (1 Benutzer)\n");
    EXPECT_TRUE(std::filesystem::exists(test_support::FsPath(dir_.Path("d:/transfer/velmora.ps1"))));
}
#endif

// Every refusal: the exit code, the one message on standard error, nothing on
// standard output, the list unchanged, and what stood at the script's path is
// still there as it was (or nothing, when nothing was).
enum class ScriptBefore { kNone, kEarlier, kFolder };

// The table cannot hold real paths, because the folder belongs to a fixture object made anew for
// each test. It uses placeholders instead, which the test fills in just before the run.
struct RefusalCase {
    const char* name;
    std::optional<std::string> list;      // the user list's bytes; none: no list under its path
    ScriptBefore script;
    std::vector<std::string> parameters;  // "{list}" and "{script}" stand for the paths
    int exitCode;
    std::string error;                    // "{list}", "{script}" and "{usage}" filled in
};

void PrintTo(const RefusalCase& refusal, std::ostream* out)
{
    *out << refusal.name;
}

std::string Replaced(std::string text, std::string_view placeholder, const std::string& value)
{
    // The position moves on by the length of the inserted value, so a value that itself contains
    // the placeholder is not replaced again and the loop ends. An empty value is fine too: the
    // placeholder is gone, and the search goes on from the same place.
    for (std::size_t at = 0; (at = text.find(placeholder, at)) != std::string::npos; at += value.size())
        text.replace(at, placeholder.size(), value);
    return text;
}

class ConverterRefusal : public Converter, public testing::WithParamInterface<RefusalCase> {
protected:
    std::string Filled(std::string text, const std::string& usage = {}) const
    {
        // Works from the inside out: {list}, then {script}, then {usage}. The usage text goes in
        // last, so nothing in it is taken for a placeholder.
        return Replaced(Replaced(Replaced(std::move(text), "{list}", list_), "{script}", script_), "{usage}", usage);
    }
};

constexpr std::string_view kEarlierScript = "earlier\r\n";

TEST_P(ConverterRefusal, ExitsWithItsCodeAndMessageAndLeavesTheScriptPathAsItWas)
{
    const RefusalCase& refusal = GetParam();
    if (refusal.list) WriteBytes(list_, *refusal.list);
    if (refusal.script == ScriptBefore::kEarlier) WriteBytes(script_, kEarlierScript);
    if (refusal.script == ScriptBefore::kFolder) std::filesystem::create_directory(test_support::FsPath(script_));
    std::vector<std::string> parameters;
    for (const std::string& parameter : refusal.parameters) parameters.push_back(Filled(parameter));
    // The expected usage text comes from the program itself, so the cases need no copy of it; its
    // wording is checked in UsageTextOnRequest.
    const std::string usage = Run({"--help"}).output;

    const velmora::ConverterResult result = Run(parameters);

    EXPECT_EQ(result.exitCode, refusal.exitCode);
    EXPECT_EQ(result.error, Filled(refusal.error, usage));
    EXPECT_EQ(result.output, "");
    if (refusal.list) {
        EXPECT_EQ(ReadBytes(list_), *refusal.list);
    }
    const std::filesystem::path script = test_support::FsPath(script_);
    // Each state has a check of its own. Mere existence would not be enough for an earlier script,
    // since a rewritten file exists as well; its bytes are compared.
    switch (refusal.script) {
    case ScriptBefore::kNone: EXPECT_FALSE(std::filesystem::exists(script)); break;
    case ScriptBefore::kEarlier: EXPECT_EQ(ReadBytes(script_), kEarlierScript); break;
    case ScriptBefore::kFolder: EXPECT_TRUE(std::filesystem::is_directory(script)); break;
    }
    // The two conditions are added as numbers: a list and an earlier script make 1 + 1 = 2 names,
    // neither makes 0. One name more would be a temporary file, or a script such as {list}.ps1
    // that the checks above do not look at.
    EXPECT_EQ(Names(dir_).size(), static_cast<std::size_t>(refusal.list.has_value()) +
                                      static_cast<std::size_t>(refusal.script != ScriptBefore::kNone))
        << "something left beside the list and the script";
}

const std::vector<std::string> kListAndScript = {"{list}", "{script}"};
constexpr const char* kNoUsers = "Die Benutzerliste enthält keine Benutzer.\n";
// The note about Ctrl+Z is kept in two parts, so that a case can put the line between them. It is
// expected in front of the refusal, not instead of it.
constexpr const char* kEndedAtLine = "Zeile ";
constexpr const char* kEndedNote = ": Strg+Z beendet die Liste, was danach steht, wird nicht gelesen\n";
// A usable list whose one user has no DN. The cases with it expect the refusal as the entire error
// text, so a refused run must not add its `kein DN` message.
constexpr const char* kUsers = "Name;Vorname\r\nA;a\r\n";
constexpr const char* kRecord = "DN;Attribut;Vorher;Geschrieben\r\n\"CN=Anna Alt,OU=IT\";\"title\";\"a\";\"b\"\r\n";
constexpr const char* kRecordRefused = "Eine Liste der vorherigen Werte wird nur mit --nur-aenderungen oder --powershell "
                                       "zum Skript, das zur\u00fccknimmt: {list}\n";

// Exit code 2 goes with a call that cannot be carried out as given: a missing list, the script
// over the list, a wrong ending, bad usage, or a record for a style that does not take it. Exit
// code 1 goes with what the files turn out to be. PowerShellIntoAVbsMissingList has two faults and
// expects the ending's message, so the ending is judged before the list. The NoTextFile bytes
// carry an explicit length of 8 because they contain zeros, at which a string made from a plain
// literal would end.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConverterRefusal,
    testing::Values(
        RefusalCase{"MissingList", std::nullopt, ScriptBefore::kNone, kListAndScript, 2,
                    "Benutzerliste nicht gefunden: {list}\n"},
        RefusalCase{"MissingListEarlierScript", std::nullopt, ScriptBefore::kEarlier, kListAndScript, 2,
                    "Benutzerliste nicht gefunden: {list}\n"},
        RefusalCase{"EmptyList", "", ScriptBefore::kEarlier, kListAndScript, 1, kNoUsers},
        RefusalCase{"OnlyCtrlZ", "\x1a", ScriptBefore::kEarlier, kListAndScript, 1, kNoUsers},
        RefusalCase{"CtrlZBeforeTheUsers", "\x1a" "A;a\r\n", ScriptBefore::kEarlier, kListAndScript, 1,
                    std::string(kEndedAtLine) + "1" + kEndedNote + kNoUsers},
        RefusalCase{"HeaderOnly", "Name;Vorname\r\n", ScriptBefore::kEarlier, kListAndScript, 1, kNoUsers},
        RefusalCase{"HeaderThenCtrlZ", "Name;Vorname\r\n\x1a\r\n", ScriptBefore::kEarlier, kListAndScript, 1,
                    std::string(kEndedAtLine) + "2" + kEndedNote + kNoUsers},
        RefusalCase{"MixedEncodings", "Name;Vorname\r\nM\xc3\xbcller;a\r\nM\xfcller;b\r\n", ScriptBefore::kEarlier,
                    kListAndScript, 1,
                    "Die Datei mischt Kodierungen: Zeile 3 ist kein UTF-8, andere Zeilen sind UTF-8: {list}\n"},
        RefusalCase{"NoTextFile", std::string("PK\x03\x04\0\0\0\0", 8), ScriptBefore::kNone, kListAndScript, 1,
                    "Die Datei ist keine Textdatei: {list}\n"},
        RefusalCase{"NoTextFileEarlierScript", std::string("PK\x03\x04\0\0\0\0", 8), ScriptBefore::kEarlier,
                    kListAndScript, 1, "Die Datei ist keine Textdatei: {list}\n"},
        RefusalCase{"ScriptIsAFolder", kUsers, ScriptBefore::kFolder, kListAndScript, 1,
                    "Das ist ein Ordner, keine Datei: {script}\n"},
        RefusalCase{"ScriptIsTheList", kUsers, ScriptBefore::kNone, {"{list}", "{list}"}, 2,
                    "Das Skript würde die Benutzerliste überschreiben: {list}\n"},
        RefusalCase{"ThreePaths", kUsers, ScriptBefore::kEarlier, {"{list}", "{script}", "c"}, 2, "{usage}"},
        RefusalCase{"UnknownSwitch", kUsers, ScriptBefore::kEarlier, {"-x"}, 2, "{usage}"},
        RefusalCase{"SwitchAndThreePaths", kUsers, ScriptBefore::kEarlier,
                    {"--weiter-bei-fehlern", "{list}", "{script}", "c"}, 2, "{usage}"},
        RefusalCase{"MisspelledSwitch", kUsers, ScriptBefore::kEarlier, {"--weiter-bei-fehler", "{list}"}, 2,
                    "{usage}"},
        RefusalCase{"MisspelledOnlyChangesSwitch", kUsers, ScriptBefore::kEarlier, {"--nur-aenderung", "{list}"}, 2,
                    "{usage}"},
        RefusalCase{"OnlyChangesHeaderOnly", "Name;Vorname\r\n", ScriptBefore::kEarlier,
                    {"--nur-aenderungen", "{list}", "{script}"}, 1, kNoUsers},
        RefusalCase{"OnlyChangesBlankRowsOnly", "Name;Vorname\r\n\r\n;;;\r\n  \r\n", ScriptBefore::kEarlier,
                    {"--nur-aenderungen", "{list}", "{script}"}, 1, kNoUsers},
        RefusalCase{"PowerShellIntoAVbs", kUsers, ScriptBefore::kEarlier, {"--powershell", "{list}", "{script}"}, 2,
                    "Das PowerShell-Skript muss auf .ps1 enden: {script}\n"},
        RefusalCase{"PowerShellIntoAVbsMissingList", std::nullopt, ScriptBefore::kNone,
                    {"{list}", "{script}", "--powershell"}, 2, "Das PowerShell-Skript muss auf .ps1 enden: {script}\n"},
        RefusalCase{"PowerShellBlankRowsOnly", "Name;Vorname\r\n\r\n;;;\r\n", ScriptBefore::kNone,
                    {"--powershell", "{list}", "{list}.ps1"}, 1, kNoUsers},
        // A record of previous values goes back only through the scripts that
        // read first; the others would take its DNs for surnames.
        RefusalCase{"RecordForTheWindowsScript", kRecord, ScriptBefore::kEarlier, kListAndScript, 2, kRecordRefused},
        RefusalCase{"RecordForTheScriptThatCarriesOn", kRecord, ScriptBefore::kNone,
                    {"{list}", "--weiter-bei-fehlern", "{script}"}, 2, kRecordRefused},
        RefusalCase{"RecordWithALineItCannotTrust",
                    std::string(kRecord) + "\"CN=Anna Alt,OU=IT\";\"foo\";\"a\";\"b\"\r\n", ScriptBefore::kEarlier,
                    {"--nur-aenderungen", "{list}", "{script}"}, 1, "Zeile 3: unbekanntes Attribut: foo\n"},
        RefusalCase{"RecordWithALineItCannotTrustPowerShell",
                    std::string(kRecord) + "\"CN=Anna Alt,OU=IT\";\"title\";\"c\";\"d\"\r\n", ScriptBefore::kNone,
                    {"--powershell", "{list}", "{list}.ps1"}, 1,
                    "Zeile 3: title steht f\u00fcr diesen Benutzer schon in Zeile 2\n"},
        RefusalCase{"RecordHeaderOnly", "DN;Attribut;Vorher;Geschrieben\r\n", ScriptBefore::kEarlier,
                    {"--nur-aenderungen", "{list}", "{script}"}, 1, kNoUsers},
        RefusalCase{"RecordBlankLinesOnly", "\xef\xbb\xbf" "DN;Attribut;Vorher;Geschrieben\r\n\r\n;;;\r\n",
                    ScriptBefore::kNone, {"--powershell", "{list}", "{list}.ps1"}, 1, kNoUsers}),
    [](const auto& test) { return std::string(test.param.name); });

// A file that cannot be read or written: exit 1, and the message says why
// and names the file, so that a log tells the list from the script.
struct FileFailureCase {
    // The last two setups are entered in the table on Windows only, where a file opened without
    // sharing keeps others out. Elsewhere the test has no step that would bring them about.
    enum Setup {
        kScriptInMissingFolder,
        kScriptWriteProtected,
        kFolderRefusesNewFiles,
        kScriptInUse,
        kListInUse,
    };
    const char* name;
    Setup setup;
    // Without the path, since the test appends the file that is to blame.
    std::string reason;
};

void PrintTo(const FileFailureCase& failure, std::ostream* out)
{
    *out << failure.name;
}

class ConverterFileFailure : public Converter, public testing::WithParamInterface<FileFailureCase> {};

TEST_P(ConverterFileFailure, IsExit1NamesTheFileAndLeavesEverythingAsItWas)
{
    using Setup = FileFailureCase::Setup;
    constexpr std::string_view kList = "Name\r\nA\r\n";
    constexpr std::string_view kEarlier = "earlier\r\n";
    const Setup setup = GetParam().setup;
    WriteBytes(list_, kList);
    // `script` is the path handed to the run, `named` the file the message has to blame. They
    // differ only for kListInUse, where the script's path is fine and the list is named.
    std::string script = script_;
    std::string named = script_;
    if (setup == Setup::kScriptInMissingFolder) script = named = dir_.Path("fehlt/velmora.vbs");
    if (setup != Setup::kScriptInMissingFolder) WriteBytes(script_, kEarlier);
    if (setup == Setup::kListInUse) named = list_;
    const std::set<std::string> before = Names(dir_);

    // An optional, so that nothing is protected unless the setup asks for it, and so that the
    // protection can be lifted at a chosen moment before the end of the test.
    std::optional<test_support::WriteProtection> protection;
    if (setup == Setup::kScriptWriteProtected) protection.emplace(script_);
    if (setup == Setup::kFolderRefusesNewFiles) protection.emplace(dir_.Root());
#ifdef _WIN32
    // Held open by another program that shares it with nobody.
    const HANDLE inUse = setup == Setup::kScriptInUse || setup == Setup::kListInUse
                             ? CreateFileW(rtl::Utf8ToWide(named).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                           FILE_ATTRIBUTE_NORMAL, nullptr)
                             : INVALID_HANDLE_VALUE;
#endif
    const velmora::ConverterResult result = Run({list_, script});
#ifdef _WIN32
    // Closed before the checks, because ReadBytes has to open the same file and the handle shares
    // it with nobody.
    if (inUse != INVALID_HANDLE_VALUE) CloseHandle(inUse);
#endif
    // Lifted once the run is over, so that the checks read the files and the folder without it.
    // For setups without protection the optional is empty and this does nothing.
    protection.reset();

    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(result.error, GetParam().reason + ": " + named + "\n");
    EXPECT_EQ(ReadBytes(list_), kList);
    if (setup != Setup::kScriptInMissingFolder) {
        EXPECT_EQ(ReadBytes(script_), kEarlier);
    }
    // Equal listings show that a failed run leaves neither a temporary file nor a newly made
    // `fehlt` folder.
    EXPECT_EQ(Names(dir_), before);
}

// An array of its own, since two entries depend on the platform: a preprocessor directive among
// the arguments of a macro such as INSTANTIATE_TEST_SUITE_P has undefined behaviour.
const FileFailureCase kFileFailures[] = {
    {"ScriptInAMissingFolder", FileFailureCase::kScriptInMissingFolder, "Der Ordner existiert nicht"},
    {"AWriteProtectedScript", FileFailureCase::kScriptWriteProtected, "Dateizugriff verweigert"},
    // The script could be changed, but not replaced as a whole.
    {"AFolderThatRefusesNewFiles", FileFailureCase::kFolderRefusesNewFiles,
     "Der Ordner l\xc3\xa4sst keine neue Datei zu"},
#ifdef _WIN32
    {"AScriptInUse", FileFailureCase::kScriptInUse, "Die Datei wird von einem anderen Programm verwendet"},
    {"AListInUse", FileFailureCase::kListInUse, "Die Datei wird von einem anderen Programm verwendet"},
#endif
};

INSTANTIATE_TEST_SUITE_P(Files, ConverterFileFailure, testing::ValuesIn(kFileFailures),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace

namespace {

// Adds no line end of its own. The caller passes `\r\n` as part of the piece for whole rows, or a
// single letter to get a value of a given length.
std::string Lines(std::string_view line, int count)
{
    std::string lines;
    for (int i = 0; i < count; ++i) lines += line;
    return lines;
}

std::size_t Count(std::string_view text, std::string_view piece)
{
    std::size_t found = 0;
    // Moves on by the length of the piece, so overlapping hits count once. The piece must not be
    // empty: the position would then stay where it is and the loop would not end.
    for (std::size_t at = 0; (at = text.find(piece, at)) != std::string_view::npos; at += piece.size()) ++found;
    return found;
}

// What standard error names about the rows, and which rows count as users.
struct RowReportCase {
    const char* name;
    bool continueOnError;
    std::string rows;  // below the header
    // The rows expected as blocks. Blank rows are among them only without the switch: the same
    // rows give 4 users in the first case and 2 in the second.
    int users;
    std::string report;
};

void PrintTo(const RowReportCase& reportCase, std::ostream* out)
{
    *out << reportCase.name;
}

class ConverterRowReport : public Converter, public testing::WithParamInterface<RowReportCase> {};

TEST_P(ConverterRowReport, NamesTheRowsByTheirLineAndWritesABlockForEachUser)
{
    const RowReportCase& reportCase = GetParam();
    WriteBytes(list_, "Name;Vorname;Titel;Abteilung;Telefon;Mobil;Fax;Bem;DN\r\n" + reportCase.rows);
    std::vector<std::string> parameters = {list_, script_};
    if (reportCase.continueOnError) parameters.push_back("--weiter-bei-fehlern");
    const velmora::ConverterResult result = Run(parameters);

    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.output, "Skript geschrieben: " + script_ + " (" + std::to_string(reportCase.users) + " Benutzer)\n");
    EXPECT_EQ(result.error, reportCase.report);
    // Ties the number in the message to what was written, one GetObject( for each user. This holds
    // for the repeated users as well, because those cases run without the switch, where every row
    // keeps its block.
    EXPECT_EQ(Count(ReadBytes(script_), "GetObject("), static_cast<std::size_t>(reportCase.users));
}

const std::string kTwoUsersAndBlankLines = "A;a;;;;;;;CN=A\r\n\r\nB;b;;;;;;;CN=B\r\n\r\n";

INSTANTIATE_TEST_SUITE_P(
    Lists, ConverterRowReport,
    testing::Values(
        RowReportCase{"BlankLinesAreUsersWithoutTheSwitch", false, kTwoUsersAndBlankLines, 4,
                      "Zeile 3: kein DN\nZeile 5: kein DN\nZeile 3: kein Name\nZeile 5: kein Name\n"},
        RowReportCase{"BlankLinesAreLeftOutWithTheSwitch", true, kTwoUsersAndBlankLines, 2,
                      "Zeile 3: leer, \xc3\xbc" "bersprungen\nZeile 5: leer, \xc3\xbc" "bersprungen\n"},
        RowReportCase{"ARemarkAloneIsNoBlankRow", true, "A;a;;;;;;;CN=A\r\n;;;;;;;Bemerkung;\r\n", 2,
                      "Zeile 3: kein DN\nZeile 3: kein Name\n"},
        RowReportCase{"TwentyOneBlankLines", true, "A;a;;;;;;;CN=A\r\n" + Lines("\r\n", 21), 1,
                      [] {
                          std::string report;
                          for (int line = 3; line <= 22; ++line)
                              report += "Zeile " + std::to_string(line) + ": leer, \xc3\xbc" "bersprungen\n";
                          return report + "und 1 weitere leere Zeile, \xc3\xbc" "bersprungen\n";
                      }()},
        RowReportCase{"AnEmptyNameAndATitleTooLong", false,
                      "A;a;" + Lines("t", 129) + ";;;;;;CN=A\r\n;b;;;;;;;CN=B\r\nC;c;" + Lines("t", 128) + ";;;;;;CN=C\r\n",
                      3,
                      "Zeile 3: kein Name\n"
                      "Zeile 2: Titel hat 129 Zeichen, das Verzeichnis nimmt h\xc3\xb6" "chstens 128\n"},
        // UTF-8: 63 letters and a character beyond U+FFFF, which counts twice.
        // The count says so, since 64 characters are seen.
        RowReportCase{"CountedInUtf16Units", true, "A;" + Lines("a", 63) + "\xf0\x9f\x9a\x80;;;;;;;CN=A\r\n", 1,
                      "Zeile 2: Vorname hat 65 Zeichen (Emoji und seltene Schriftzeichen z\xc3\xa4hlen doppelt), das "
                      "Verzeichnis nimmt h\xc3\xb6" "chstens 64\n"},
        RowReportCase{"UmlautsCountOnce", true, "A;" + Lines("\xc3\xa4", 65) + ";;;;;;;CN=A\r\n", 1,
                      "Zeile 2: Vorname hat 65 Zeichen, das Verzeichnis nimmt h\xc3\xb6" "chstens 64\n"},
        RowReportCase{"TwentyTwoWithoutName", false,
                      [] {
                          std::string rows;
                          // Each user gets a DN of its own, CN=A0 to CN=A21, so that no messages
                          // about repeated users mix into the report.
                          for (int user = 0; user < 22; ++user) rows += ";a;;;;;;;CN=A" + std::to_string(user) + "\r\n";
                          return rows;
                      }(),
                      22,
                      [] {
                          std::string report;
                          for (int line = 2; line <= 21; ++line) report += "Zeile " + std::to_string(line) + ": kein Name\n";
                          return report + "und 2 weitere Zeilen ohne Namen\n";
                      }()},
        RowReportCase{"TwentyTwoValuesTooLong", false,
                      [] {
                          std::string rows;
                          // 65 letters are one more than the 64 the directory takes for a name.
                          // The DNs differ here too, which keeps messages about repeats out.
                          for (int user = 0; user < 22; ++user)
                              rows += Lines("x", 65) + ";a;;;;;;;CN=A" + std::to_string(user) + "\r\n";
                          return rows;
                      }(),
                      22,
                      [] {
                          std::string report;
                          for (int line = 2; line <= 21; ++line)
                              report += "Zeile " + std::to_string(line) +
                                        ": Name hat 65 Zeichen, das Verzeichnis nimmt h\xc3\xb6" "chstens 64\n";
                          // The closing message speaks of values, not lines. The two numbers agree
                          // here because each row has exactly one value too long.
                          return report + "und 2 weitere zu lange Werte\n";
                      }()},
        // The window's script keeps every line's block; the report names the
        // repeats all the same.
        RowReportCase{"AUserUnderAnyOfItsSpellings", false,
                      "V;v;;;;;;;CN=Vera Var,OU=B\r\nW;w;;;;;;;CN=Wert\\, Wil,OU=B\r\nV;v;;;;;;;cn=vera var, ou=b\r\n"
                      "W;w;;;;;;;CN=Wert\\2C Wil,OU=B\r\nV;v;;;;;;;CN=Vera Var , OU=B\r\n",
                      5,
                      "Zeile 4: derselbe Benutzer wie Zeile 2\nZeile 5: derselbe Benutzer wie Zeile 3\n"
                      "Zeile 6: derselbe Benutzer wie Zeile 2\n"},
        RowReportCase{"TwentyTwoRepeats", false, Lines("A;a;;;;;;;CN=A\r\n", 23), 23,
                      [] {
                          std::string report;
                          for (int line = 3; line <= 22; ++line)
                              report += "Zeile " + std::to_string(line) + ": derselbe Benutzer wie Zeile 2\n";
                          return report + "und 2 weitere Zeilen mit einem Benutzer einer fr\xc3\xbc" "heren Zeile\n";
                      }()}),
    [](const auto& test) { return std::string(test.param.name); });

// The unattended scripts report each line of a repeated user instead of its
// block; every style's report names the repeats alike.
TEST_F(Converter, EveryStyleNamesTheRepeatedUsers)
{
    WriteBytes(list_, "Name;Vorname;Titel;Abteilung;Telefon;Mobil;Fax;Bem;DN\r\n"
                      "A;a;;;;;;;CN=A,OU=B\r\nZ;z;;;;;;;CN=Z\r\nA;a;;;;;;;cn=a, ou=b\r\n");
    struct StyleCase {
        const char* name;
        std::string switchName;
        std::string script;
        // In the two VBScript styles only Z is tried, which makes one block. The PowerShell script
        // contains neither of the two forms searched for, hence 0.
        std::size_t blocks;  // GetObject( or ChangeUser
    };
    const std::vector<StyleCase> cases{
        {"weiter bei Fehlern", "--weiter-bei-fehlern", script_, 1},
        {"nur \xc3\xa4nderungen", "--nur-aenderungen", script_, 1},
        {"PowerShell", "--powershell", dir_.Path("velmora.ps1"), 0},
    };
    for (const StyleCase& style : cases) {
        SCOPED_TRACE(style.name);
        const velmora::ConverterResult result = Run({style.switchName, list_, style.script});
        EXPECT_EQ(result.exitCode, 0);
        // A reported line still counts as a user: three rows give three, although the VBScript
        // styles try only one of them.
        EXPECT_EQ(result.output, "Skript geschrieben: " + style.script + " (3 Benutzer)\n");
        EXPECT_EQ(result.error, "Zeile 4: derselbe Benutzer wie Zeile 2\n");
        const std::string script = ReadBytes(style.script);
        // The quote after GetObject( limits the count to calls with a literal path, and the line
        // end before ChangeUser to lines that begin with the call, so a `Sub ChangeUser` is not
        // counted.
        EXPECT_EQ(Count(script, "GetObject(\"") + Count(script, "\r\nChangeUser "), style.blocks) << script;
    }
}

// A record of previous values, in each encoding a run writes it or an
// administrator saves it, becomes the script that goes back in either style
// that reads first; standard error names its lines as a list's.
TEST_F(Converter, TurnsARecordIntoTheScriptThatGoesBack)
{
    const auto record = [](std::string_view oe, std::string_view ue) {
        const std::string joerg = "CN=J" + std::string(oe) + "rg M" + std::string(ue) + "ller,OU=IT";
        return "DN;Attribut;Vorher;Geschrieben\r\n"
               "\"" + joerg + "\";\"sn\";\"\";\"M" + std::string(ue) + "ller\"\r\n"              // 2
               "\"" + joerg + "\";\"title\";\"Leiter\";\"Chef\"\r\n"                               // 3
               "\r\n"                                                                                     // 4
               "\"CN=Bea Berg,OU=IT\";\"title\";\"" + std::string(129, 't') + "\";\"b\"\r\n"       // 5
               "\"cn=j" + std::string(oe) + "rg m" + std::string(ue) + "ller, ou=it\";\"mobile\";\"1\";\"2\"\r\n"  // 6
               "\"CN=Carl Cron,OU=IT\";\"department\";\"Einkauf\";\"\"\r\n";                       // 7
    };
    const std::string utf8 = record("\u00f6", "\u00fc");
    const struct {
        const char* name;
        // In the ANSI entry the umlauts are the lone bytes 0xF6 and 0xFC. They are not valid UTF-8
        // where they stand, and nothing else in the file tells its encoding.
        std::string bytes;
    } encodings[] = {{"ANSI", record("\xf6", "\xfc")},
                     {"UTF-8 with a mark", "\xef\xbb\xbf" + utf8},
                     {"UTF-8", utf8},
                     {"UTF-16 LE", velmora_tests::Utf16Text(utf8)}};
    const struct {
        const char* switchName;
        // Each script has an encoding of its own, whatever the record's: the expected PowerShell
        // lines hold the umlauts as UTF-8, the VBScript lines as single ANSI bytes.
        std::string script;
        std::vector<std::string> lines;  // some of the script's lines
    } styles[] = {
        {"--powershell", dir_.Path("zurueck.ps1"),
         {"\r\n2\tCN=J\u00f6rg M\u00fcller,OU=IT\t\t`-\tLeiter\t`-\t`-\t`-\t`-\t"
          "M\u00fcller\t`-\tChef\t`-\t`-\t`-\t`-\r\n",
          "\r\n7\tCN=Carl Cron,OU=IT\t`-\t`-\t`-\tEinkauf\t`-\t`-\t`-\t"
          "`-\t`-\t`-\t\t`-\t`-\t`-\r\n"}},
        {"--nur-aenderungen", dir_.Path("zurueck.vbs"),
         {"\r\nReportFailure 2, \"CN=J\xf6rg M\xfcller,OU=IT\", \"derselbe Benutzer wie Zeile 6\"\r\n"
          "ReportFailure 5, \"CN=Bea Berg,OU=IT\", \"Titel hat 129 Zeichen, das Verzeichnis nimmt h\xf6" "chstens 128\"\r\n"
          "ReportLine 6, \"cn=j\xf6rg m\xfcller, ou=it\", \"derselbe Benutzer wie Zeile 2\"\r\n"
          "RestoreUser 7, \"CN=Carl Cron,OU=IT\", \"LDAP://CN=Carl Cron,OU=IT\", "
          "Array(Null, Null, Null, \"Einkauf\", Null, Null, Null), Array(Null, Null, Null, \"\", Null, Null, Null)\r\n"}},
    };
    for (const auto& style : styles) {
        // Holds the script from the first encoding and is reset for each style, since scripts of
        // different styles are not comparable.
        std::optional<std::string> first;
        for (const auto& [encoding, bytes] : encodings) {
            SCOPED_TRACE(testing::Message() << style.switchName << ", " << encoding);
            WriteBytes(list_, bytes);
            const velmora::ConverterResult result = Run({style.switchName, list_, style.script});
            EXPECT_EQ(result.exitCode, 0);
            EXPECT_EQ(result.output, "Skript geschrieben: " + style.script + " (4 Benutzer)\n");
            EXPECT_EQ(result.error, "Zeile 4: leer, \u00fcbersprungen\n"
                                    "Zeile 5: Titel hat 129 Zeichen, das Verzeichnis nimmt h\u00f6chstens 128\n"
                                    "Zeile 6: derselbe Benutzer wie Zeile 2\n");
            const std::string script = ReadBytes(style.script);
            for (const std::string& line : style.lines) EXPECT_NE(script.find(line), std::string::npos) << line;
            if (!first) first = script;
            EXPECT_EQ(script, *first) << "the same script from every encoding";
        }
    }
}

// The previous-values list of earlier runs, with the user list's header and
// all seven values, is a user list: it converts as any list.
TEST_F(Converter, AnOldPreviousValuesListIsAUserList)
{
    // The cells are quoted, and the quotes do not belong to the values: `"Alt"` has to arrive as
    // Alt and `""` as an empty cell, as the ChangeUser line at the end shows.
    WriteBytes(list_, "Name;Vorname;Titel;Abteilung;Telefon;Mobil;Fax;Bemerkung;DN\r\n"
                      "\"Alt\";\"Anna\";\"s6\";\"IT\";\"\";\"\";\"\";\"\";\"CN=Anna Alt,OU=IT\"\r\n");
    for (const char* switchName : {"--nur-aenderungen", "--weiter-bei-fehlern"}) {
        const velmora::ConverterResult result = Run({switchName, list_, script_});
        EXPECT_EQ(result.exitCode, 0) << result.error;
        EXPECT_EQ(result.output, "Skript geschrieben: " + script_ + " (1 Benutzer)\n");
    }
    // The loop ended with --weiter-bei-fehlern, so the script at this path is of that style. The
    // other style has to be written once more before its line can be checked.
    EXPECT_NE(ReadBytes(script_).find("\r\nEndUser 2, \"CN=Anna Alt,OU=IT\"\r\n"), std::string::npos);
    Run({"--nur-aenderungen", list_, script_});
    EXPECT_NE(ReadBytes(script_).find("\r\nChangeUser 2, \"CN=Anna Alt,OU=IT\", \"LDAP://CN=Anna Alt,OU=IT\", "
                                      "Array(\"Alt\", \"Anna\", \"s6\", \"IT\", \"\", \"\", \"\")\r\n"),
              std::string::npos);
}

TEST_F(Converter, BlankRowsAloneAreNoUsersForTheSwitch)
{
    WriteBytes(script_, "earlier\r\n");
    // Two kinds of blank row: a line with nothing in it and a line of separators only.
    WriteBytes(list_, "Name;Vorname\r\n\r\n;;;;;;;;\r\n");
    const velmora::ConverterResult refused = Run({"--weiter-bei-fehlern", list_, script_});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.output, "");
    EXPECT_EQ(refused.error, "Die Benutzerliste enth\xc3\xa4lt keine Benutzer.\n");
    EXPECT_EQ(ReadBytes(script_), "earlier\r\n");

    // Without the switch they are written, as the window writes them.
    const velmora::ConverterResult written = Run({list_, script_});
    EXPECT_EQ(written.exitCode, 0);
    // The same two rows that were no users above are two users here, so the style has a say in
    // what counts as one.
    EXPECT_EQ(written.output, "Skript geschrieben: " + script_ + " (2 Benutzer)\n");
}

TEST_F(Converter, HelpAnywhereAmongTheParametersGivesTheUsageAndDoesNothingElse)
{
    WriteBytes(list_, "Name\r\nA\r\n");
    // Taken once as the measure: every call below has to give exactly this text, whether the rest
    // of its parameters is valid or not.
    const std::string usage = Run({"--help"}).output;
    for (const auto& parameters :
         {std::vector<std::string>{list_, "--help"}, std::vector<std::string>{list_, script_, "/?"},
          std::vector<std::string>{"--weiter-bei-fehlern", list_, script_, "--help"},
          std::vector<std::string>{"-x", "--help", "a", "b", "c"}}) {
        const velmora::ConverterResult help = Run(parameters);
        EXPECT_EQ(help.exitCode, 0);
        EXPECT_EQ(help.output, usage);
        EXPECT_EQ(help.error, "");
    }
    EXPECT_TRUE(usage.starts_with("Aufruf: velmora-cli"));
    // The list is valid and three of the calls name it, so a run that carried on after the help
    // would have left a script here.
    EXPECT_FALSE(std::filesystem::exists(test_support::FsPath(script_)));
}

}  // namespace
