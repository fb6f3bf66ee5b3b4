/*
 * Checks ReadConverterArguments against a table of calls. Each case holds the parameters as typed
 * and the one answer expected, either complete options or a kind of usage call. A single
 * comparison covers style, list path and script path together, so a wrong default shows up as well
 * as a wrong switch.
 */
#include "velmora/cli/converter_arguments.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <variant>
#include <vector>

namespace velmora {

// GoogleTest finds PrintTo by argument-dependent lookup, so this overload has to stand in the
// namespace of ConverterOptions.
void PrintTo(const ConverterOptions& options, std::ostream* out)
{
    *out << "style " << static_cast<int>(options.style) << ", " << options.userList << " -> " << options.script;
}

}  // namespace velmora

namespace {

using velmora::ConverterOptions;
using velmora::ScriptStyle;
using velmora::UsageCall;

// The paths expected when none is given. The PowerShell style changes the script's default only;
// the list's stays the same.
constexpr const char* kList = "d:\\transfer\\benutzer.csv";
constexpr const char* kScript = "d:\\transfer\\velmora.vbs";
constexpr const char* kPowerShellScript = "d:\\transfer\\velmora.ps1";

struct ArgumentsCase {
    const char* name;
    std::vector<std::string> parameters;
    // Variants that hold different alternatives are unequal, so options returned where a usage
    // call is due fail the comparison too.
    std::variant<ConverterOptions, UsageCall> call;
};

void PrintTo(const ArgumentsCase& arguments, std::ostream* out)
{
    *out << arguments.name;
}

class ConverterArguments : public testing::TestWithParam<ArgumentsCase> {};

TEST_P(ConverterArguments, AskForWhatTheyName)
{
    EXPECT_EQ(velmora::ReadConverterArguments(GetParam().parameters), GetParam().call);
}

// The cases pin an order of precedence: help beats bad usage, bad usage beats a style, and among
// the styles PowerShell beats only-changes, which beats continue-on-error. So {"-x", "--help",
// "a", "b", "c"} asks for help despite an unknown switch and three paths. The names become test
// names through the lambda at the end, so each must be unique and hold letters and digits only.
INSTANTIATE_TEST_SUITE_P(
    Calls, ConverterArguments,
    testing::Values(
        // Paths, and the window's defaults for what is not given.
        ArgumentsCase{"None", {}, ConverterOptions{ScriptStyle::kStopAtFirstError, kList, kScript}},
        ArgumentsCase{"ListOnly", {"a.csv"}, ConverterOptions{ScriptStyle::kStopAtFirstError, "a.csv", kScript}},
        ArgumentsCase{"ListAndScript", {"a.csv", "b.vbs"},
                      ConverterOptions{ScriptStyle::kStopAtFirstError, "a.csv", "b.vbs"}},
        ArgumentsCase{"ASlashBeginsAPath", {"/tmp/a.csv"},
                      ConverterOptions{ScriptStyle::kStopAtFirstError, "/tmp/a.csv", kScript}},
        ArgumentsCase{"ThreePaths", {"a.csv", "b.vbs", "c"}, UsageCall::kBadUsage},
        // The styles, each switch anywhere, the strongest given winning.
        ArgumentsCase{"ContinueOnErrorLast", {"a.csv", "b.vbs", "--weiter-bei-fehlern"},
                      ConverterOptions{ScriptStyle::kContinueOnError, "a.csv", "b.vbs"}},
        ArgumentsCase{"OnlyChangesBetweenThePaths", {"a.csv", "--nur-aenderungen", "b.vbs"},
                      ConverterOptions{ScriptStyle::kOnlyChanges, "a.csv", "b.vbs"}},
        ArgumentsCase{"OnlyChangesOverContinueOnError", {"--weiter-bei-fehlern", "--nur-aenderungen"},
                      ConverterOptions{ScriptStyle::kOnlyChanges, kList, kScript}},
        ArgumentsCase{"OnlyChangesOverContinueOnErrorAfterIt", {"--nur-aenderungen", "--weiter-bei-fehlern"},
                      ConverterOptions{ScriptStyle::kOnlyChanges, kList, kScript}},
        ArgumentsCase{"PowerShellOverBoth", {"--nur-aenderungen", "--powershell", "--weiter-bei-fehlern", "a.csv"},
                      ConverterOptions{ScriptStyle::kPowerShell, "a.csv", kPowerShellScript}},
        ArgumentsCase{"PowerShellTwice", {"--powershell", "--powershell"},
                      ConverterOptions{ScriptStyle::kPowerShell, kList, kPowerShellScript}},
        // Whether PowerShell runs the path is for the run to say.
        ArgumentsCase{"PowerShellToAPathOfItsOwn", {"--powershell", "a.csv", "b.vbs"},
                      ConverterOptions{ScriptStyle::kPowerShell, "a.csv", "b.vbs"}},
        // The usage text, asked for anywhere, whatever else stands there.
        ArgumentsCase{"Help", {"--help"}, UsageCall::kHelp},
        ArgumentsCase{"QuestionMark", {"a.csv", "b.vbs", "/?"}, UsageCall::kHelp},
        ArgumentsCase{"HelpAmongBadUsage", {"-x", "--help", "a", "b", "c"}, UsageCall::kHelp},
        // Anything else that looks like a switch.
        ArgumentsCase{"UnknownSwitch", {"-x"}, UsageCall::kBadUsage},
        ArgumentsCase{"ADashAlone", {"a.csv", "-"}, UsageCall::kBadUsage},
        ArgumentsCase{"MisspelledSwitch", {"--weiter-bei-fehler", "a.csv"}, UsageCall::kBadUsage},
        ArgumentsCase{"SwitchInOtherCase", {"--POWERSHELL"}, UsageCall::kBadUsage},
        ArgumentsCase{"HelpInOtherCase", {"--HELP"}, UsageCall::kBadUsage},
        ArgumentsCase{"SwitchAndThreePaths", {"--weiter-bei-fehlern", "a", "b", "c"}, UsageCall::kBadUsage}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
