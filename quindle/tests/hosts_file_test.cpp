/*
 * Checks the hosts file content, its path and the rewrite without any window. The fixture points
 * windir at a temporary folder, so the real hosts file is never the target. The failure tests
 * prepare one obstacle each, run the rewrite and compare the error text, the file and the folder's
 * names with what was there before.
 */
#include "quindle/core/hosts_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>

#include "hosts_file_fixture.h"
#include "quindle_testing/expected_hosts.h"
#include "rtl/error.h"
#include "test_support/environment.h"
#include "test_support/files.h"
#include "test_support/precondition.h"
#include "test_support/small_volume.h"
#include "test_support/write_protection.h"

namespace {

using quindle_testing::kExpectedHosts;
using test_support::ReadBytes;
using test_support::WriteBytes;

constexpr const char* kHostsSuffix = "\\system32\\drivers\\etc\\hosts";


TEST(HostsContent, IsTheFixedFiveLines)
{
    const auto& lines = quindle::HostsContent();
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(lines[1], "#changed by Quindle.kwy ");
    EXPECT_EQ(lines[2], "127.0.0.1 localhost");
    // Address, short name and the short name in the site's domain.
    const std::pair<const char*, std::string> servers[] = {{"192.168.1.10 ", lines[3]}, {"192.168.1.11 ", lines[4]}};
    for (const auto& [address, line] : servers) {
        ASSERT_TRUE(line.starts_with(address)) << line;
        const std::string names = line.substr(std::string(address).size());
        const std::string shortName = names.substr(0, names.find(' '));
        EXPECT_FALSE(shortName.empty());
        EXPECT_TRUE(names.starts_with(shortName + " " + shortName + ".")) << line;
        // For "a a.b" the short name is "a", and the search starts at index 2, behind the first
        // space. Any further space would mean a third name.
        EXPECT_EQ(names.find(' ', shortName.size() + 1), std::string::npos) << line;
    }
}

TEST(HostsFilePath, FollowsWindirAndStartsWithTheBackslashWithoutIt)
{
    {
        // The inner block ends this setting before the next one begins, so the two do not overlap.
        const test_support::ScopedEnvironment windir("windir", "C:\\WINDOWS");
        EXPECT_EQ(quindle::HostsFilePath(), std::string("C:\\WINDOWS") + kHostsSuffix);
    }
    const test_support::ScopedEnvironment unset("windir", std::nullopt);
    // An unset variable counts as empty, which leaves a path that starts with the backslash.
    EXPECT_EQ(quindle::HostsFilePath(), kHostsSuffix);
}

TEST_F(HostsFile, ReplacesTheWholeContentWithTheFiveLines)
{
    WriteBytes(HostsPath(), "# old comment\r\n10.0.0.1 old\r\n");
    ASSERT_TRUE(quindle::RewriteHostsFile());
    const std::string written = ReadBytes(HostsPath());
    EXPECT_EQ(written, kExpectedHosts);
    EXPECT_TRUE(written.starts_with("\r\n#changed by Quindle.kwy \r\n127.0.0.1 localhost\r\n192.168.1.10 "));
    // A second run has to give the same bytes, which shows that the lines replace the content and
    // are not appended.
    ASSERT_TRUE(quindle::RewriteHostsFile());
    EXPECT_EQ(ReadBytes(HostsPath()), written);
}

TEST_F(HostsFile, AMissingHostsFileIsFalseAndNoneIsCreated)
{
    EXPECT_FALSE(quindle::RewriteHostsFile());
    EXPECT_FALSE(std::filesystem::exists(test_support::FsPath(HostsPath())));
}

// What keeps the new hosts file from being written.
struct FailureCase {
    enum Setup {
        kFullDisk,
        kWriteProtectedFile,
        kFolderRefusesNewFiles,
    };
    const char* name;
    Setup setup;
    std::string message;  // the run-time library's plain text, as Quindle shows it
};

// GoogleTest finds this by its name and argument types, and prints the case's name instead of its
// raw bytes.
void PrintTo(const FailureCase& failure, std::ostream* out)
{
    *out << failure.name;
}

class HostsFileFailure : public HostsFile, public testing::WithParamInterface<FailureCase> {
protected:
    // Compared before and after a failure, so a temporary file left behind by the rewrite would
    // show up as an extra name.
    std::set<std::string> EtcNames() const
    {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(test_support::FsPath(EtcFolder()))) {
            const std::u8string name = entry.path().filename().u8string();
            // A u8string does not convert to std::string, so the characters are copied one by one.
            names.emplace(name.begin(), name.end());
        }
        return names;
    }
};

TEST_P(HostsFileFailure, IsReportedAndLeavesTheHostsFileAsItWas)
{
    using Setup = FailureCase::Setup;
    constexpr std::string_view kEarlier = "# vorher\r\n10.1.1.1 alt\r\n";
    const Setup setup = GetParam().setup;
    std::optional<test_support::SmallVolume> volume;
    if (setup == Setup::kFullDisk) {
        // Mounted before the hosts file is written, because a mount hides whatever the folder held
        // until then.
        volume.emplace(EtcFolder(), 64 * 1024);
        REQUIRE_PRECONDITION(volume->Mounted(), "no small tmpfs on " << EtcFolder()
                                                    << " (mounting one needs root; under Wine the host mounts it)");
    }
    WriteBytes(HostsPath(), kEarlier);
    if (setup == Setup::kFullDisk) {
        // Grows until no byte more fits.
        try {
            // The filler alone is as large as the volume, 65536 bytes, and the hosts file already
            // takes some of it, so this write has to fail. That error is expected and dropped.
            WriteBytes(EtcFolder() + "/voll", std::string(64 * 1024, 'x'));
        } catch (const std::runtime_error&) {
        }
    }
    // Taken after the filling, so the filler file is in both lists and does not count as a
    // difference.
    const std::set<std::string> before = EtcNames();

    // Comes last, since protecting the file or folder earlier would stop the test's own writes.
    std::optional<test_support::WriteProtection> protection;
    if (setup == Setup::kWriteProtectedFile) protection.emplace(HostsPath());
    if (setup == Setup::kFolderRefusesNewFiles) protection.emplace(EtcFolder());
    // Stays empty when nothing is thrown, so a rewrite that succeeds, or finds no file, fails the
    // comparison below.
    std::string message;
    try {
        quindle::RewriteHostsFile();
    } catch (const rtl::IoError& error) {
        message = error.what();
    }
    // Lifted before the checks, and before the fixture has to delete the folder.
    protection.reset();

    EXPECT_EQ(message, GetParam().message);
    EXPECT_EQ(ReadBytes(HostsPath()), kEarlier);
    EXPECT_EQ(EtcNames(), before);
}

// The last argument uses each case's name in the test's name, so the names must be unique and hold
// no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Failures, HostsFileFailure,
    testing::Values(FailureCase{"AFullDisk", FailureCase::kFullDisk, "Zu wenig Speicherplatz"},
                    FailureCase{"AWriteProtectedHostsFile", FailureCase::kWriteProtectedFile,
                                "Dateizugriff verweigert"},
                    // The file could be changed, but not replaced as a whole.
                    FailureCase{"AFolderThatRefusesNewFiles", FailureCase::kFolderRefusesNewFiles,
                                "Dateizugriff verweigert"}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
