// The PowerShell script as velmora-cli writes it, run as written by
// PowerShell 7 against the tests' directory server: only -Server and
// -Credential are given, nothing is put before it.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "powershell_process.h"
#include "rtl/unicode.h"
#include "script_directory.h"
#include "test_support/files.h"
#include "test_support/precondition.h"
#include "velmora/cli/converter.h"

namespace {

using powershell_testing::ScriptDirectory;
using powershell_testing::ScriptRun;
using powershell_testing::UserValues;

constexpr const char* kHeader = "Name;Vorname;Titel;Abteilung;Telefon;Mobil;Fax;Bemerkung;DN";

// A list line of the seven values (in the list's column order), no remark,
// and the DN.
std::string ListLine(const std::vector<std::string>& seven, const std::string& dn)
{
    std::string line;
    for (const std::string& value : seven) line += value + ";";
    return line + ";" + dn;
}

// What the directory holds after the seven values of a list line are written.
UserValues Expected(const std::vector<std::string>& seven)
{
    UserValues values;
    for (std::size_t i = 0; i < seven.size(); ++i)
        if (!seven[i].empty()) values[powershell_testing::kListAttributes[i]] = seven[i];
    return values;
}

std::string LastLine(const std::string& output)
{
    std::string text = output;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text.substr(text.find_last_of('\n') + 1);
}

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

class PowerShellRun : public testing::Test {
protected:
    void SetUp() override
    {
        REQUIRE_PRECONDITION(!std::string(PWSH_PATH).empty(),
                             "no PowerShell 7 (pwsh) found when the build was configured (scripts/setup.sh installs it)");
        directory_.emplace();
    }

    // Writes `list` (its bytes) and converts it with --powershell; the
    // converter must take it.
    void Convert(const std::string& list)
    {
        test_support::WriteBytes(list_, list);
        const velmora::ConverterResult result = velmora::RunConverter(
            rtl::CommandLine(std::vector<std::string>{"velmora-cli", "--powershell", list_, script_}));
        ASSERT_EQ(result.exitCode, 0) << result.error;
    }
    std::string Utf8List(const std::vector<std::string>& lines)
    {
        std::string list = std::string(kHeader) + "\r\n";
        for (const std::string& line : lines) list += line + "\r\n";
        return list;
    }
    ScriptRun Run(const std::vector<std::string>& arguments = {})
    {
        return powershell_testing::RunPowerShellScript(PWSH_PATH, script_, directory_->Server(),
                                                       directory_->ServiceAccount(), arguments);
    }

    test_support::TempDir dir_;
    std::string list_ = dir_.Path("benutzer.csv");
    std::string script_ = dir_.Path("velmora.ps1");
    std::optional<ScriptDirectory> directory_;
};

// Values PowerShell would take for code, or its tokenizer for quotes, and
// characters far beyond any code page, each at its attribute's limit too.
const std::vector<std::string> kAwkward = {
    "O'Neil \u2018a\u2019 \u201Ab\u201B '",
    "$(Remove-Item C:\\) `t ${x} @x",
    std::string("#c <# x #> \"d\" \u201Ce\u201D \u201Ef\u201C ") + std::string(128 - 27, 't'),
    "\u0141 \u738B \U0001F680",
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

    const ScriptRun run = Run();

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

    const ScriptRun run = Run();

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

    const ScriptRun run = Run();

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

    const powershell_testing::Account wrongPassword{directory_->ServiceAccount().name, "falsch"};
    const ScriptRun refused =
        powershell_testing::RunPowerShellScript(PWSH_PATH, script_, directory_->Server(), wrongPassword);
    EXPECT_EQ(refused.exitCode, 2) << refused.output << refused.error;
    const ScriptRun noServer = powershell_testing::RunPowerShellScript(PWSH_PATH, script_, "127.0.0.1:1",
                                                                       directory_->ServiceAccount());
    EXPECT_EQ(noServer.exitCode, 2) << noServer.output << noServer.error;
    EXPECT_EQ(directory_->ReadUser(dn), (UserValues{{"sn", "alt"}}));
}

TEST_F(PowerShellRun, AUserThatFailsIsExit1AndTheOthersAreChanged)
{
    const std::string dn = directory_->Dn("Vera Var");
    directory_->AddUser(dn, {{"sn", "alt"}});
    Convert(Utf8List({ListLine({"Fehlt", "", "", "", "", "", ""}, directory_->Dn("Niemand")),
                      ListLine({"neu", "", "", "", "", "", ""}, dn)}));

    const ScriptRun run = Run();

    EXPECT_EQ(run.exitCode, 1) << run.output << run.error;
    EXPECT_EQ(LastLine(run.output), "Fertig: 1 Benutzer ge\u00e4ndert, 0 unver\u00e4ndert, 1 mit Fehlern.") << run.output;
    EXPECT_EQ(directory_->ReadUser(dn), (UserValues{{"sn", "neu"}}));
}

}  // namespace
