/*
 * Runs a sequence of rewrites against a hosts file in different states and checks the exit code
 * that one RewriteRun ends up with. Each RunCase lists the states in order; Attempt sets up each
 * one, calls Rewrite and checks its return value or exception, and the test body reads ExitCode
 * once at the end. All attempts of a case share the same run_, so the mixed sequences show that
 * only the last attempt decides.
 */
#include "quindle/core/rewrite_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "hosts_file_fixture.h"
#include "rtl/error.h"
#include "test_support/environment.h"
#include "test_support/files.h"
#include "test_support/write_protection.h"

namespace {

// What a rewrite meets where the hosts file belongs.
enum class Hosts { Present, Missing, Folder, WriteProtected, WindirUnset };

struct RunCase {
    const char* name;
    std::vector<Hosts> attempts;  // one rewrite each, in order
    int exitCode;
};

// Lets GoogleTest name the case in its messages instead of dumping the struct's bytes.
void PrintTo(const RunCase& run, std::ostream* out)
{
    *out << run.name;
}

class RewriteRunTest : public HostsFile, public testing::WithParamInterface<RunCase> {
protected:
    // One rewrite against `hosts`, which it reports as the hosts file's own
    // functions do: true, false, or an error.
    void Attempt(Hosts hosts)
    {
        // Every attempt starts with nothing at the path, whether the one before left a file, a
        // folder or nothing there.
        std::filesystem::remove_all(test_support::FsPath(HostsPath()));
        switch (hosts) {
        case Hosts::Present:
            test_support::WriteBytes(HostsPath(), "10.0.0.1 alt\r\n");
            EXPECT_TRUE(run_.Rewrite());
            break;
        case Hosts::Missing:
            EXPECT_FALSE(run_.Rewrite());
            break;
        case Hosts::Folder:
            std::filesystem::create_directory(test_support::FsPath(HostsPath()));
            EXPECT_FALSE(run_.Rewrite());
            break;
        case Hosts::WriteProtected: {
            test_support::WriteBytes(HostsPath(), "10.0.0.1 alt\r\n");
            // Holds until the end of this case block, so the Rewrite below runs under protection
            // and the next attempt's remove_all does not.
            const test_support::WriteProtection protection(HostsPath());
            EXPECT_THROW(run_.Rewrite(), rtl::IoError);
            break;
        }
        case Hosts::WindirUnset: {
            const test_support::ScopedEnvironment unset("windir", std::nullopt);
            EXPECT_FALSE(run_.Rewrite());
            break;
        }
        }
    }

    // GoogleTest builds a new fixture for each case, so no outcome carries over from one RunCase
    // to the next.
    quindle::RewriteRun run_;
};

TEST_P(RewriteRunTest, TheExitCodeSaysWhetherTheLastRewriteWroteTheFile)
{
    for (const Hosts hosts : GetParam().attempts) Attempt(hosts);

    EXPECT_EQ(run_.ExitCode(), GetParam().exitCode);
}

// The two-step cases pin the order: Missing then Present expects 0, Present then Missing expects
// 1. The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    Runs, RewriteRunTest,
    testing::Values(RunCase{"NoneTried", {}, 0},
                    RunCase{"Rewritten", {Hosts::Present}, 0},
                    RunCase{"NoHostsFile", {Hosts::Missing}, 1},
                    RunCase{"AFolderInItsPlace", {Hosts::Folder}, 1},
                    RunCase{"WriteProtected", {Hosts::WriteProtected}, 1},
                    RunCase{"WindirUnset", {Hosts::WindirUnset}, 1},
                    RunCase{"RewrittenAfterAnError", {Hosts::WriteProtected, Hosts::Present}, 0},
                    RunCase{"RewrittenAfterNoHostsFile", {Hosts::Missing, Hosts::Present}, 0},
                    RunCase{"NoHostsFileAfterARewrite", {Hosts::Present, Hosts::Missing}, 1}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
