#include "quindle/core/hosts_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "hosts_file_fixture.h"
#include "test_support/environment.h"
#include "test_support/files.h"

namespace {

using test_support::ReadBytes;
using test_support::WriteBytes;

constexpr const char* kHostsSuffix = "\\system32\\drivers\\etc\\hosts";

std::string ExpectedContent()
{
    std::string bytes;
    for (const std::string& line : quindle::HostsContent()) bytes += line + "\r\n";
    return bytes;
}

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
        EXPECT_EQ(names.find(' ', shortName.size() + 1), std::string::npos) << line;
    }
}

TEST(HostsFilePath, FollowsWindirAndStartsWithTheBackslashWithoutIt)
{
    {
        const test_support::ScopedEnvironment windir("windir", "C:\\WINDOWS");
        EXPECT_EQ(quindle::HostsFilePath(), std::string("C:\\WINDOWS") + kHostsSuffix);
    }
    const test_support::ScopedEnvironment unset("windir", std::nullopt);
    EXPECT_EQ(quindle::HostsFilePath(), kHostsSuffix);
}

TEST_F(HostsFile, ReplacesTheWholeContentWithTheFiveLines)
{
    WriteBytes(HostsPath(), "# old comment\r\n10.0.0.1 old\r\n");
    ASSERT_TRUE(quindle::RewriteHostsFile());
    const std::string written = ReadBytes(HostsPath());
    EXPECT_EQ(written, ExpectedContent());
    EXPECT_TRUE(written.starts_with("\r\n#changed by Quindle.kwy \r\n127.0.0.1 localhost\r\n192.168.1.10 "));
    ASSERT_TRUE(quindle::RewriteHostsFile());
    EXPECT_EQ(ReadBytes(HostsPath()), written);
}

TEST_F(HostsFile, AMissingHostsFileIsFalseAndNoneIsCreated)
{
    EXPECT_FALSE(quindle::RewriteHostsFile());
    EXPECT_FALSE(std::filesystem::exists(test_support::FsPath(HostsPath())));
}

}  // namespace
