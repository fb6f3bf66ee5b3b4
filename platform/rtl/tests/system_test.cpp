/*
 * Checks the existence queries against entries made in a temporary folder, and the environment
 * lookup against a variable set for one scope. Both existence queries have to be false for the
 * other kind of entry, for a missing name and for an empty path.
 */
#include "rtl/system.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "test_support/environment.h"
#include "test_support/files.h"

namespace {

TEST(FileExists, IsTrueForFilesOnly)
{
    test_support::TempDir dir;
    const std::string file = dir.Path("a.csv");
    const std::string folder = dir.Path("folder");
    // A file of no bytes still counts as existing.
    test_support::WriteBytes(file, "");
    std::filesystem::create_directory(test_support::FsPath(folder));
    EXPECT_TRUE(rtl::FileExists(file));
    EXPECT_FALSE(rtl::FileExists(folder));
    EXPECT_FALSE(rtl::FileExists(dir.Path("missing.csv")));
    EXPECT_FALSE(rtl::FileExists(""));
}

TEST(DirectoryExists, IsTrueForFoldersOnly)
{
    test_support::TempDir dir;
    const std::string file = dir.Path("a.csv");
    test_support::WriteBytes(file, "");
    std::filesystem::create_directory(test_support::FsPath(dir.Path("folder")));
    EXPECT_TRUE(rtl::DirectoryExists(dir.Path("folder")));
    EXPECT_TRUE(rtl::DirectoryExists(dir.Path("folder") + "\\"));  // as a folder part ends
    EXPECT_FALSE(rtl::DirectoryExists(file));
    EXPECT_FALSE(rtl::DirectoryExists(dir.Path("missing")));
    EXPECT_FALSE(rtl::DirectoryExists(""));
}

TEST(EnvironmentVariable, ReadsTheValueOrEmptyWhenUnset)
{
    // Long enough that a lookup with a small fixed buffer would cut it short.
    const std::string longValue(1000, 'v');
    {
        const test_support::ScopedEnvironment set("STANDORT_TEST_VARIABLE", longValue);
        EXPECT_EQ(rtl::EnvironmentVariable("STANDORT_TEST_VARIABLE"), longValue);
    }
    // The override ended with the block above; this holds as long as the surrounding environment
    // does not define the variable.
    EXPECT_EQ(rtl::EnvironmentVariable("STANDORT_TEST_VARIABLE"), "");
}

}  // namespace
