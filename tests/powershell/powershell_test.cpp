// The PowerShell script as velmora-cli writes it, run as written by
// PowerShell 7 against the tests' directory server, which takes nothing
// weaker than Kerberos: the script binds from the service account's ticket
// (kinit), given only -Server, nothing is put before it.
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "rtl/text_encoding.h"
#include "rtl/unicode.h"
#include "script_run.h"
#include "test_support/files.h"
#include "test_support/precondition.h"
#include "test_support/small_volume.h"
#include "velmora/core/previous_values.h"

namespace {

using namespace powershell_testing;

// UTF-16 little-endian with its mark, from UTF-8.
std::string Utf16Le(const std::string& utf8)
{
    std::string bytes = "\xFF\xFE";
    const auto unit = [&](char32_t value) {
        bytes += static_cast<char>(value & 0xFF);
        bytes += static_cast<char>(value >> 8);
    };
    for (std::string_view rest = utf8; !rest.empty();) {
        const rtl::unicode::Utf8Char character = rtl::unicode::DecodeUtf8(rest);
        const rtl::unicode::Utf16Units units = rtl::unicode::ToUtf16(character.codePoint);
        for (std::size_t i = 0; i < units.count; ++i) unit(units.units[i]);
        rest.remove_prefix(character.length);
    }
    return bytes;
}

// Values PowerShell would take for code, or its tokenizer for quotes, the
// line breaks and the tab a list's cell can hold, and characters far beyond
// any code page, each at its attribute's limit too.
const std::vector<std::string> kAwkward = {
    "O'Neil \u2018a\u2019 \u201Ab\u201B '",
    "$(Remove-Item C:\\) `t ${x} @x",
    std::string("#c <# x #> \"d\" \u201Ce\u201D \u201Ef\u201C ") + std::string(128 - 27, 't'),
    "\u0141 \u738B \U0001F680 a\tb\u0085'@\u2028\u2018@\u2029`-",
    "+49 (30) 1234-5",
    std::string(64, 'm'),
    "'",
};

struct EncodingCase {
    const char* name;
    std::string (*encode)(const std::string& utf8);
};

class PowerShellEncodings : public PowerShellRun, public testing::WithParamInterface<EncodingCase> {};

TEST_P(PowerShellEncodings, PutsEveryAwkwardValueIntoTheDirectoryExactly)
{
    const std::string plain = directory_->Dn("Vera Var");
    const std::string escaped = directory_->Dn("Wert\\, Wil");
    directory_->AddUser(plain, {{"sn", "alt"}, {"title", "alt"}});
    directory_->AddUser(escaped, {{"sn", "alt"}, {"mobile", "alt"}});
    const std::vector<std::string> second = {"Wert", "Wil", "", "IT", "", "", "+49 30 9"};
    Convert(GetParam().encode(Utf8List({ListLine(kAwkward, plain), ListLine(second, escaped)})));

    const ProcessRun run = Run();

    EXPECT_EQ(run.exitCode, 0) << run.output << run.error;
    EXPECT_EQ(LastLine(run.output), "Fertig: 2 Benutzer ge\u00e4ndert, 0 unver\u00e4ndert, 0 mit Fehlern.") << run.output;
    EXPECT_EQ(directory_->ReadUser(plain), Expected(kAwkward));
    EXPECT_EQ(directory_->ReadUser(escaped), Expected(second));
}

INSTANTIATE_TEST_SUITE_P(Lists, PowerShellEncodings,
                         testing::Values(EncodingCase{"Utf8", [](const std::string& utf8) { return utf8; }},
                                         EncodingCase{"Utf8WithMark",
                                                      [](const std::string& utf8) { return "\xEF\xBB\xBF" + utf8; }},
                                         EncodingCase{"Utf16", Utf16Le}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(PowerShellRun, AnAnsiListReachesTheDirectoryInUnicode)
{
    const std::string dn = directory_->Dn("M\u00fcller");
    directory_->AddUser(dn, {{"sn", "alt"}});
    // Windows-1252: u umlaut, typographic quotes, the euro sign.
    Convert(std::string(kHeader) + "\r\nM\xfcller;\x91Hans\x92;\x84Leiter\x93;\x80;;;;;CN=M\xfcller," +
            dn.substr(dn.find(',') + 1) + "\r\n");

    const ProcessRun run = Run();

    EXPECT_EQ(run.exitCode, 0) << run.output << run.error;
    EXPECT_EQ(directory_->ReadUser(dn), (UserValues{{"sn", "M\u00fcller"},
                                                    {"givenname", "\u2018Hans\u2019"},
                                                    {"title", "\u201ELeiter\u201C"},
                                                    {"department", "\u20AC"}}));
}

TEST_F(PowerShellRun, AnUnchangedListChangesNothingAtAll)
{
    const std::string plain = directory_->Dn("Vera Var");
    const std::string escaped = directory_->Dn("Wert\\, Wil");
    directory_->AddUser(plain, Expected(kAwkward));
    directory_->AddUser(escaped, {{"sn", "Wert"}});
    const std::string plainBefore = directory_->ChangeNumber(plain);
    const std::string escapedBefore = directory_->ChangeNumber(escaped);
    Convert(Utf8List({ListLine(kAwkward, plain), ListLine({"Wert", "", "", "", "", "", ""}, escaped)}));

    const ProcessRun run = Run();

    EXPECT_EQ(run.exitCode, 0) << run.output << run.error;
    EXPECT_EQ(LastLine(run.output), "Fertig: 0 Benutzer ge\u00e4ndert, 2 unver\u00e4ndert, 0 mit Fehlern.") << run.output;
    EXPECT_EQ(directory_->ChangeNumber(plain), plainBefore);
    EXPECT_EQ(directory_->ChangeNumber(escaped), escapedBefore);
}

// A run that cannot start changes nothing and ends with 2.
TEST_F(PowerShellRun, ARunThatCannotStartIsExit2AndChangesNothing)
{
    const std::string dn = directory_->Dn("Vera Var");
    directory_->AddUser(dn, {{"sn", "alt"}});
    Convert(Utf8List({ListLine({"neu", "", "", "", "", "", ""}, dn)}));
    const std::vector<std::string> server = {"-Server", directory_->Server()};

    for (const auto& [what, run] :
         {std::pair{"no ticket", powershell_testing::RunPowerShellScript(PWSH_PATH, script_,
                                                                          "FILE:" + dir_.Path("keine-tickets"), server)},
          std::pair{"no server at the port",
                    powershell_testing::RunPowerShellScript(PWSH_PATH, script_, directory_->ServiceTickets(),
                                                            {"-Server", "dc01.firma.de:1"})}}) {
        EXPECT_EQ(run.exitCode, 2) << what << "\n" << run.output << run.error;
        EXPECT_EQ(LastLine(run.output), "Nichts ge\u00e4ndert.") << what << "\n" << run.output;
    }
    EXPECT_EQ(directory_->ReadUser(dn), (UserValues{{"sn", "alt"}}));
}

// Outside Windows the LDAP client binds from a Kerberos ticket only and
// finds no domain controller by itself: a password or a missing -Server is
// refused before anything reaches a server, with what to do instead.
TEST_F(PowerShellRun, OutsideWindowsACredentialOrAMissingServerIsRefusedBeforeAnyConnection)
{
    const std::string dn = directory_->Dn("Vera Var");
    directory_->AddUser(dn, {{"sn", "alt"}});
    Convert(Utf8List({ListLine({"neu", "", "", "", "", "", ""}, dn)}));
    const std::string credential =
        "(New-Object System.Management.Automation.PSCredential($env:VELMORA_TEST_KONTO, "
        "(ConvertTo-SecureString $env:VELMORA_TEST_KENNWORT -AsPlainText -Force)))";
    const std::vector<std::string> account = {"VELMORA_TEST_KONTO=" + directory_->ServiceAccount().name,
                                              "VELMORA_TEST_KENNWORT=" + directory_->ServiceAccount().password};
    const std::string refused = "Anmeldung am Verzeichnis nicht m\u00f6glich (";

    const struct {
        const char* what;
        ProcessRun run;
        const char* advice;
    } cases[] = {
        {"-Credential", RunScript(script_, {"-Credential", credential}, account), "kinit KONTO@DOM\u00c4NE"},
        {"no -Server",
         powershell_testing::RunPowerShellScript(PWSH_PATH, script_, directory_->ServiceTickets(), {}),
         "-Server angeben"},
    };
    for (const auto& [what, run, advice] : cases) {
        EXPECT_EQ(run.exitCode, 2) << what << "\n" << run.output << run.error;
        const std::vector<std::string> lines = Lines(run.output);
        ASSERT_EQ(lines.size(), 2u) << what << "\n" << run.output << run.error;
        EXPECT_TRUE(lines[0].starts_with(refused)) << lines[0];
        EXPECT_NE(lines[0].find(advice), std::string::npos) << lines[0];
        EXPECT_EQ(lines[0].find("LDAP"), std::string::npos) << lines[0];
        EXPECT_EQ(lines[1], "Nichts ge\u00e4ndert.");
    }
    EXPECT_EQ(directory_->ReadUser(dn), (UserValues{{"sn", "alt"}}));
}

// A script whose users' lines someone edited by hand: a line the writer
// could not have written stops the run before it reads anything.
TEST_F(PowerShellRun, AUsersLineTheConverterCouldNotHaveWrittenStopsTheRunBeforeAnyConnection)
{
    const std::string dn = directory_->Dn("Vera Var");
    directory_->AddUser(dn, {{"sn", "alt"}});
    Convert(Utf8List({ListLine({"neu", "", "", "", "", "", ""}, dn)}));
    const std::string written = test_support::ReadBytes(script_);
    const std::string line = "2\t" + dn + "\tneu\t";
    const std::size_t at = written.find(line);
    ASSERT_NE(at, std::string::npos) << written;

    const struct {
        const char* edited;
        const char* reason;
    } cases[] = {
        {"2\tCN=x`q\tneu\t", "Datenzeile 1: unbekannte Ersetzung an Stelle 5: CN=x`q"},
        // a character with a spelling of its own, and a second spelling of a control character
        {"2\tCN=`u{41}\tneu\t", "Datenzeile 1: unbekannte Ersetzung an Stelle 4: CN=`u{41}"},
        {"2\tCN=`u{01}\tneu\t", "Datenzeile 1: unbekannte Ersetzung an Stelle 4: CN=`u{01}"},
        {"2\tCN=x`\tneu\t", "Datenzeile 1: unbekannte Ersetzung an Stelle 5: CN=x`"},
        {"x2\tCN=x\tneu\t", "Datenzeile 1 beginnt nicht mit einer Zeilennummer"},
        {"2\tCN=x\tneu\t\t", "Datenzeile 1 hat 10 Felder, erwartet 9 oder 16"},
    };
    for (const auto& [edited, reason] : cases) {
        test_support::WriteBytes(script_, std::string(written).replace(at, line.size(), edited));
        const ProcessRun run = Run();
        EXPECT_EQ(run.exitCode, 2) << edited << "\n" << run.output << run.error;
        EXPECT_EQ(Lines(run.output), (std::vector<std::string>{
                                          std::string("Die Benutzerdaten des Skripts sind besch\u00e4digt: ") + reason,
                                          "Nichts ge\u00e4ndert."}))
            << edited << "\n" << run.error;
    }
    EXPECT_EQ(directory_->ReadUser(dn), (UserValues{{"sn", "alt"}}));
}

TEST_F(PowerShellRun, AUserThatFailsIsExit1AndTheOthersAreChanged)
{
    const std::string dn = directory_->Dn("Vera Var");
    directory_->AddUser(dn, {{"sn", "alt"}});
    Convert(Utf8List({ListLine({"Fehlt", "", "", "", "", "", ""}, directory_->Dn("Niemand")),
                      ListLine({"neu", "", "", "", "", "", ""}, dn)}));

    const ProcessRun run = Run();

    EXPECT_EQ(run.exitCode, 1) << run.output << run.error;
    EXPECT_EQ(LastLine(run.output), "Fertig: 1 Benutzer ge\u00e4ndert, 0 unver\u00e4ndert, 1 mit Fehlern.") << run.output;
    EXPECT_EQ(directory_->ReadUser(dn), (UserValues{{"sn", "neu"}}));
}

TEST_F(PowerShellRun, ChangesCaseAloneATrailingBlankAndClearsAnEmptyCell)
{
    const std::string dn = directory_->Dn("Vera Var");
    directory_->AddUser(dn, {{"sn", "meier"}, {"title", "Leiter"}, {"department", "IT"}, {"mobile", "0170"}});
    // A field in quotes keeps its blanks.
    Convert(Utf8List({"Meier;;\"Leiter \";;;0170;;;" + dn}));

    const ProcessRun run = Run();

    EXPECT_EQ(run.exitCode, 0) << run.output << run.error;
    EXPECT_EQ(LinesOf(run.output, 2),
              (std::vector<std::string>{"Zeile 2 (" + dn + "): sn \"meier\" -> \"Meier\"",
                                        "Zeile 2 (" + dn + "): title \"Leiter\" -> \"Leiter \"",
                                        "Zeile 2 (" + dn + "): department \"IT\" -> \"\""}));
    EXPECT_EQ(directory_->ReadUser(dn), (UserValues{{"sn", "Meier"}, {"title", "Leiter "}, {"mobile", "0170"}}));
}

// One user named by two lines, however spelt, is changed by neither: which
// line's values would be meant cannot be told.
TEST_F(PowerShellRun, OneUserUnderTwoSpellingsIsReportedOnBothLinesAndNotChanged)
{
    const std::string dn = directory_->Dn("Wert\\, Wil");
    directory_->AddUser(dn, {{"sn", "alt"}});
    const std::string before = directory_->ChangeNumber(dn);
    const std::string unit = dn.substr(dn.find(",OU=") + 1);
    Convert(Utf8List({ListLine({"neu", "", "", "", "", "", ""}, "CN=Wert\\2C Wil, " + unit),
                      ListLine({"anders", "", "", "", "", "", ""}, "cn=WERT\\, wil," + unit)}));

    const ProcessRun run = Run();

    EXPECT_EQ(run.exitCode, 1) << run.output << run.error;
    ASSERT_EQ(LinesOf(run.output, 2).size(), 1u) << run.output;
    EXPECT_NE(LinesOf(run.output, 2).front().find("Zeile 3"), std::string::npos) << run.output;
    ASSERT_EQ(LinesOf(run.output, 3).size(), 1u) << run.output;
    EXPECT_NE(LinesOf(run.output, 3).front().find("Zeile 2"), std::string::npos) << run.output;
    EXPECT_EQ(LastLine(run.output), "Fertig: 0 Benutzer ge\u00e4ndert, 0 unver\u00e4ndert, 1 mit Fehlern.");
    EXPECT_EQ(directory_->ChangeNumber(dn), before);
}

// A value the account may not read looks unset to it; writing over it would
// lose it. The server refuses the change made over what was read.
TEST_F(PowerShellRun, AValueTheAccountMayNotReadIsNotOverwritten)
{
    const std::string dn = directory_->Dn("Vera Var");
    directory_->AddUser(dn, {{"sn", "Var"}, {"title", "geheim"}});
    directory_->DenyServiceAccount(dn, "title", "RP");
    Convert(Utf8List({ListLine({"Var", "", "neu", "", "", "", ""}, dn)}));

    const ProcessRun run = Run();

    EXPECT_EQ(run.exitCode, 1) << run.output << run.error;
    EXPECT_EQ(LinesOf(run.output, 2).size(), 1u) << run.output;
    EXPECT_EQ(directory_->ReadUser(dn), (UserValues{{"sn", "Var"}, {"title", "geheim"}}));
    EXPECT_EQ(PreviousList(run.output), "") << run.output;
}

TEST_F(PowerShellRun, AnAttributeTheAccountMayNotWriteStopsTheUserBeforeAnythingIsWritten)
{
    const std::string dn = directory_->Dn("Vera Var");
    directory_->AddUser(dn, {{"sn", "Var"}, {"title", "alt"}});
    directory_->DenyServiceAccount(dn, "title", "WP");
    const std::string before = directory_->ChangeNumber(dn);
    Convert(Utf8List({ListLine({"Neu", "", "neu", "", "", "", ""}, dn)}));

    const ProcessRun run = Run();

    EXPECT_EQ(run.exitCode, 1) << run.output << run.error;
    ASSERT_EQ(LinesOf(run.output, 2).size(), 1u) << run.output;
    EXPECT_NE(LinesOf(run.output, 2).front().find("title"), std::string::npos) << run.output;
    EXPECT_EQ(directory_->ChangeNumber(dn), before);
}

// The dry run says what the real run will do, line for line, each change
// line marked as the dry run's, and does nothing: no change, no file.
TEST_F(PowerShellRun, TheDryRunPrintsTheRealRunsLinesAndChangesNothing)
{
    const std::string changed = ConvertMixedList().changed;
    const std::string before = directory_->ChangeNumber(changed);

    const ProcessRun dryRun = Run({"-WhatIf"});

    EXPECT_EQ(dryRun.exitCode, 1) << dryRun.output << dryRun.error;
    EXPECT_EQ(directory_->ChangeNumber(changed), before);
    const std::filesystem::directory_iterator files(test_support::FsPath(dir_.Root()));
    EXPECT_EQ(std::distance(begin(files), end(files)), 2) << "the dry run wrote a file";
    EXPECT_EQ(LastLine(dryRun.output),
              "Probelauf: 1 Benutzer w\u00fcrden ge\u00e4ndert, 1 unver\u00e4ndert, 4 mit Fehlern.");

    const ProcessRun realRun = Run();

    EXPECT_EQ(realRun.exitCode, 1) << realRun.output << realRun.error;
    EXPECT_EQ(LastLine(realRun.output), "Fertig: 1 Benutzer ge\u00e4ndert, 1 unver\u00e4ndert, 4 mit Fehlern.");
    // Each ends with its summary by attribute, the plan's with its list
    // lines, then the count line.
    std::vector<std::string> dryLines = Lines(dryRun.output);
    std::vector<std::string> realOutput = Lines(realRun.output);
    ASSERT_GE(dryLines.size(), 3u) << dryRun.output;
    ASSERT_GE(realOutput.size(), 3u) << realRun.output;
    EXPECT_EQ(std::vector<std::string>(dryLines.end() - 3, dryLines.end() - 1),
              (std::vector<std::string>{"givenName: 1 setzen (Zeile 2)", "title: 1 \u00e4ndern (Zeile 2)"}));
    EXPECT_EQ(std::vector<std::string>(realOutput.end() - 3, realOutput.end() - 1),
              (std::vector<std::string>{"givenName: 1 gesetzt", "title: 1 ge\u00e4ndert"}));
    dryLines.resize(dryLines.size() - 3);
    realOutput.resize(realOutput.size() - 3);
    std::vector<std::string> realLines;
    for (const std::string& line : realOutput) {
        if (line.starts_with(kPreviousValues)) continue;
        realLines.push_back(line.starts_with("Fehler in ") ? line : "Probelauf: " + line);
    }
    EXPECT_EQ(dryLines, realLines);
    EXPECT_NE(std::find(dryLines.begin(), dryLines.end(),
                        "Probelauf: Zeile 2 (" + changed + "): title \"alt\" -> \"neu\""),
              dryLines.end())
        << dryRun.output;
    EXPECT_EQ(dryRun.output.find("What if"), std::string::npos) << dryRun.output;
    EXPECT_EQ(directory_->ReadUser(changed), (UserValues{{"sn", "Alt"}, {"givenname", "Anna"}, {"title", "neu"}}));
}

// The previous values, converted with --powershell and run, put the
// directory back as it was, cleared attributes included.
TEST_F(PowerShellRun, ThePreviousValuesPutTheDirectoryBackExactly)
{
    const std::string first = directory_->Dn("Vera Var");
    const std::string second = directory_->Dn("Wert\\, Wil");
    const UserValues firstBefore = {{"sn", "O'Var \u2018\u2019\u201A\u201B `t \u0141"}, {"title", "T \U0001F680 $(Get-Date)"}};
    const UserValues secondBefore = {{"sn", "Wert"}, {"mobile", "0170"}, {"department", "$(IT)"}};
    directory_->AddUser(first, firstBefore);
    directory_->AddUser(second, secondBefore);
    Convert(Utf8List({ListLine({"Neu", "Vera", "", "", "", "", ""}, first),
                      ListLine({"Wert", "", "", "", "", "0171", ""}, second)}));
    const ProcessRun run = Run();
    ASSERT_EQ(run.exitCode, 0) << run.output << run.error;
    const std::string previous = PreviousList(run.output);
    ASSERT_FALSE(previous.empty()) << run.output;

    ConvertRecord(previous, dir_.Path("zurueck.ps1"));
    const ProcessRun goingBack = Run();

    EXPECT_EQ(goingBack.exitCode, 0) << goingBack.output << goingBack.error;
    EXPECT_EQ(directory_->ReadUser(first), firstBefore);
    EXPECT_EQ(directory_->ReadUser(second), secondBefore);
}

// A value the users' data carries into the directory and out of it.
struct DataValue {
    const char* name;
    std::string value;
    // Whether the run's own record of previous values can hold it as a
    // value it overwrites: one with a line break or a control character at
    // its start cannot, and the run refuses to overwrite it.
    bool recordHoldsIt = true;
};

// Values that would end their line or the here-string of users if they stood
// in it as they are, or that look like its escapes or like code.
std::vector<DataValue> AwkwardDataValues()
{
    return {
        {"LineFeed", "a\nb", false},
        {"CarriageReturn", "a\rb", false},
        {"CrLf", "a\r\nb", false},
        {"UnicodeLineBreaks", "a\u0085b\u2028c\u2029d"},
        {"Tab", "a\tb"},
        {"EndAtTheStart", "'@ x"},
        {"EndsAfterEveryLineBreak", "x\n'@\r\u2018@\r\n\u2019@\u0085\u201A@\u2028\u201B@\u2029'@", false},
        {"EveryQuote", "'\u2018\u2019\u201A\u201B \"\u201C\u201D\u201E"},
        {"Backticks", "` `` `t `- x`"},
        {"NoValueAsAValue", "`-"},
        {"AnEscapeAsText", "`u{41}"},
        {"ControlCharacters", "a\x01" "b\x1B" "c\x1F" "d"},
        {"Code", "$(Get-Date) ${x} @' @\" | Out-Host #"},
    };
}

// Each value, written by the way back's writer as velmora-cli writes it, is
// read by the script exactly: as the value to put back, it is what the
// directory then holds; as the value the directory must still hold, the
// script finds it there and overwrites it, or, where its own record could
// not keep it, refuses by name.
TEST_F(PowerShellRun, TheUsersDataCarriesEveryAwkwardValueExactly)
{
    const std::vector<DataValue> values = AwkwardDataValues();
    // Two users a value: the first gets it as its title, the second holds
    // it as its department, which goes back to "neu".
    std::vector<std::string> dns;
    dns.reserve(2 * values.size());
    velmora::PreviousValues record{{}, {}, rtl::TextEncoding::kUtf8};
    for (const DataValue& value : values) {
        const int line = static_cast<int>(dns.size()) + 2;
        dns.push_back(directory_->Dn(std::string("Hin ") + value.name));
        directory_->AddUser(dns.back(), {{"sn", "S"}, {"title", "alt"}});
        record.users.push_back({line, dns.back(), {}, {}, {}});
        record.users.back().values[2] = velmora::WayBackValue{value.value, "alt", line};
        dns.push_back(directory_->Dn(std::string("Zur\u00fcck ") + value.name));
        directory_->AddUser(dns.back(), {{"sn", "S"}, {"department", value.value}});
        record.users.push_back({line + 1, dns.back(), {}, {}, {}});
        record.users.back().values[3] = velmora::WayBackValue{"neu", value.value, line + 1};
    }
    velmora::WriteWayBackScript(record, script_, velmora::ScriptStyle::kPowerShell);

    const ProcessRun run = Run();

    const std::vector<std::string> output = Lines(run.output);
    std::size_t refused = 0;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const DataValue& value = values[i];
        SCOPED_TRACE(value.name);
        EXPECT_EQ(directory_->ReadUser(dns[2 * i]), (UserValues{{"sn", "S"}, {"title", value.value}}));
        if (value.recordHoldsIt) {
            EXPECT_EQ(directory_->ReadUser(dns[2 * i + 1]), (UserValues{{"sn", "S"}, {"department", "neu"}}));
            continue;
        }
        ++refused;
        EXPECT_EQ(directory_->ReadUser(dns[2 * i + 1]), (UserValues{{"sn", "S"}, {"department", value.value}}));
        EXPECT_NE(std::find(output.begin(), output.end(),
                            "Fehler in Zeile " + std::to_string(2 * i + 3) + " (" + dns[2 * i + 1] +
                                "): bisheriger Wert von department l\u00e4sst sich in der Liste der vorherigen Werte "
                                "nicht genau speichern"),
                  output.end())
            << run.output;
    }
    EXPECT_EQ(run.exitCode, 1) << run.output << run.error;
    EXPECT_EQ(LastLine(run.output), "Fertig: " + std::to_string(2 * values.size() - refused) +
                                        " Benutzer ge\u00e4ndert, 0 unver\u00e4ndert, " + std::to_string(refused) +
                                        " mit Fehlern.")
        << run.output;
}

// A value that, standing in the here-string as it is, would end it, run a
// command and open another for the rest of its line: it runs nothing, and
// the directory holds it.
TEST_F(PowerShellRun, AValueThatWouldEndTheUsersDataRunsNothing)
{
    const std::string code = "x\r\n'@\r\nNew-Item \"$PSScriptRoot/ran\"\r\n$null = @'\r\ny";
    const std::string dn = directory_->Dn("Vera Var");
    directory_->AddUser(dn, {{"sn", "S"}, {"title", "alt"}});
    velmora::PreviousValues record{{{2, dn, {}, {}, {}}}, {}, rtl::TextEncoding::kUtf8};
    record.users[0].values[2] = velmora::WayBackValue{code, "alt", 2};
    velmora::WriteWayBackScript(record, script_, velmora::ScriptStyle::kPowerShell);

    const ProcessRun run = Run();

    EXPECT_EQ(run.exitCode, 0) << run.output << run.error;
    EXPECT_FALSE(std::filesystem::exists(test_support::FsPath(dir_.Path("ran"))));
    EXPECT_EQ(directory_->ReadUser(dn), (UserValues{{"sn", "S"}, {"title", code}}));
}

// A name another run took in the same second is never replaced: the run
// takes the next free one.
TEST_F(PowerShellRun, ThePreviousValuesTakeTheNextFreeNameAndLeaveTakenOnesAlone)
{
    const std::string dn = directory_->Dn("Vera Var");
    directory_->AddUser(dn, {{"sn", "alt"}});
    Convert(Utf8List({ListLine({"neu", "", "", "", "", "", ""}, dn)}));
    // Every name the run could take in the next minute is taken.
    std::vector<std::string> taken;
    const std::time_t now = std::time(nullptr);
    for (std::time_t second = now; second < now + 60; ++second) {
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&second));
        taken.push_back(dir_.Path(std::string("velmora-vorher-") + stamp + ".csv"));
        test_support::WriteBytes(taken.back(), "vergeben");
    }

    const ProcessRun run = Run();

    EXPECT_EQ(run.exitCode, 0) << run.output << run.error;
    const std::string previous = PreviousList(run.output);
    EXPECT_TRUE(previous.ends_with("-2.csv")) << run.output;
    EXPECT_NE(test_support::ReadBytes(previous).find("\"alt\""), std::string::npos);
    for (const std::string& name : taken) EXPECT_EQ(test_support::ReadBytes(name), "vergeben") << name;
    EXPECT_EQ(directory_->ReadUser(dn), (UserValues{{"sn", "neu"}}));
}

// Without room for the previous values nobody is changed.
TEST_F(PowerShellRun, NoUserIsChangedWhenThePreviousValuesCannotBeWritten)
{
    const std::string volume = dir_.Path("klein");
    std::filesystem::create_directory(test_support::FsPath(volume));
    const test_support::SmallVolume small(volume, 64 * 1024);
    REQUIRE_PRECONDITION(small.Mounted(), "no small tmpfs on " << volume << " (mounting one needs root)");
    const std::string dn = directory_->Dn("Vera Var");
    directory_->AddUser(dn, {{"sn", "alt"}});
    const std::string before = directory_->ChangeNumber(dn);
    script_ = volume + "/velmora.ps1";
    Convert(Utf8List({ListLine({"neu", "", "", "", "", "", ""}, dn)}));
    // Fills the volume up but for a few bytes.
    std::string filler(64 * 1024, 'x');
    for (std::ofstream out(test_support::FsPath(volume + "/voll")); out.write(filler.data(), 4096);) {
    }

    const ProcessRun run = Run();

    EXPECT_EQ(run.exitCode, 1) << run.output << run.error;
    EXPECT_EQ(LastLine(run.output), "Fertig: 0 Benutzer ge\u00e4ndert, 0 unver\u00e4ndert, 1 mit Fehlern.") << run.output;
    EXPECT_EQ(directory_->ChangeNumber(dn), before);
}

}  // namespace
