/*
 * Runs rtl::FolderPart over a table of paths. Both slashes count as separators and the last one
 * stays in the result, so "d:\\a/b\\liste.csv" gives "d:\\a/b\\".
 */
#include "rtl/path.h"

#include <gtest/gtest.h>

namespace {

TEST(FolderPart, IsAllUpToTheLastSeparator)
{
    // A drive's colon is no separator: "d:liste.csv" has an empty folder part.
    const std::pair<const char*, const char*> cases[] = {
        {"d:\\transfer\\benutzer.csv", "d:\\transfer\\"},
        {"C:\\liste.csv", "C:\\"},
        {"d:\\transfer\\", "d:\\transfer\\"},
        {"\\\\server\\freigabe\\liste.csv", "\\\\server\\freigabe\\"},
        {"Listen/M\xC3\xA4rz/liste.csv", "Listen/M\xC3\xA4rz/"},
        {"d:\\a/b\\liste.csv", "d:\\a/b\\"},
        {"liste.csv", ""},
        {"d:liste.csv", ""},
        {"", ""},
    };
    for (const auto& [path, folder] : cases) EXPECT_EQ(rtl::FolderPart(path), folder) << path;
}

}  // namespace
