/*
 * Checks that IdentityOf goes by the file itself, not by its name or content: a hard link matches,
 * a twin with the same bytes does not.
 */
#include "rtl/file_identity.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "test_support/files.h"

namespace {

TEST(FileIdentity, IsTheSameForEveryNameOfAFileAndDiffersBetweenFiles)
{
    test_support::TempDir dir;
    const std::string file = dir.Path("liste.csv");
    const std::string twin = dir.Path("zwilling.csv");  // same content, another file
    const std::string link = dir.Path("hart.csv");
    test_support::WriteBytes(file, "Name\r\n");
    test_support::WriteBytes(twin, "Name\r\n");
    std::filesystem::create_hard_link(test_support::FsPath(file), test_support::FsPath(link));

    const std::optional<rtl::FileIdentity> identity = rtl::IdentityOf(file);
    // Two empty results would compare equal, so the checks below mean something only once there is
    // a value.
    ASSERT_TRUE(identity.has_value());
    EXPECT_EQ(rtl::IdentityOf(link), identity);
    EXPECT_NE(rtl::IdentityOf(twin), identity);
    // A folder has an identity too, while a missing file and an empty path have none.
    EXPECT_NE(rtl::IdentityOf(dir.Root()), identity);
    EXPECT_EQ(rtl::IdentityOf(dir.Path("fehlt.csv")), std::nullopt);
    EXPECT_EQ(rtl::IdentityOf(""), std::nullopt);
}

}  // namespace
