// What the script calls while it runs, held against Windows PowerShell 5.1:
// a real run with changes, refusals and a previous-values list, traced by
// PowerShell itself (every method call with its overload, every line), and
// every traced member looked up in .NET Framework 4.8 by the 5.1 check.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "script_run.h"
#include "test_support/files.h"
#include "test_support/precondition.h"

namespace {

using namespace powershell_testing;

class TracedRun : public PowerShellRun {};

TEST_F(TracedRun, EveryMemberARealRunCallsIsInDotNetFramework48)
{
    REQUIRE_PRECONDITION(std::filesystem::exists(std::string(NUGET_PACKAGES) + "/microsoft.netframework.referenceassemblies.net48"),
                         "no .NET Framework 4.8 reference assemblies in " << NUGET_PACKAGES << " (scripts/setup.sh)");
    ConvertMixedList();
    const std::string trace = dir_.Path("trace.log");

    // The trace goes to the host, which is standard output here.
    const ProcessRun run = RunProcess(
        {PWSH_PATH, "-NoProfile", "-NonInteractive", "-Command",
         "$PSStyle.OutputRendering = 'PlainText'; Set-PSDebug -Trace 1; "
         "Trace-Command -Name MethodInvocation -PSHost -Expression { & $env:VELMORA_TEST_SKRIPT -Server "
         "$env:VELMORA_TEST_SERVER }; Set-PSDebug -Off; exit $LASTEXITCODE"},
        PowerShellEnvironment(script_, directory_->ServiceTickets(),
                              {"VELMORA_TEST_SERVER=" + directory_->Server()}));
    ASSERT_EQ(run.exitCode, 1) << run.output.substr(run.output.size() - std::min<std::size_t>(run.output.size(), 4000))
                               << run.error;
    ASSERT_NE(run.output.find("Fertig: 1 Benutzer ge\u00e4ndert"), std::string::npos) << "the traced run did not end";
    test_support::WriteBytes(trace, run.output);

    const ProcessRun check = RunProcess({PWSH_PATH, "-NoProfile", "-NonInteractive", "-File", POWERSHELL51_CHECK,
                                         "-PackageRoot", NUGET_PACKAGES, "-Path", script_, "-TraceLog", trace});

    EXPECT_EQ(check.exitCode, 0) << check.output << check.error;
}

}  // namespace
