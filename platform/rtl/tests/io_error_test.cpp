#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

#include "rtl/error.h"
#include "rtl/text_file.h"
#include "test_support/files.h"

namespace {

using test_support::ReadBytes;
using test_support::TempDir;

int ErrorCodeOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const rtl::IoError& error) {
        return error.Code();
    }
    return 0;
}

TEST(IoErrorMessages, FollowTheRunTimeTable)
{
    const std::pair<int, const char*> table[] = {
        {2, "Datei nicht gefunden"},
        {3, "Ungültiger Dateiname"},
        {4, "Zu viele geöffnete Dateien"},
        {5, "Dateizugriff verweigert"},
        {100, "Versuch hinter dem Dateiende zu lesen"},
        {101, "Zu wenig Speicherplatz"},
        {106, "Ungültige numerische Eingabe"},
        {32, "E/A-Fehler 32"},
        {1117, "E/A-Fehler 1117"},
    };
    for (const auto& [code, message] : table) {
        const rtl::IoError error(code);
        EXPECT_EQ(error.Code(), code);
        EXPECT_STREQ(error.what(), message) << code;
    }
}

TEST(IoErrors, OpeningAMissingFileIs2)
{
    TempDir dir;
    EXPECT_EQ(ErrorCodeOf([&] { rtl::ReadText(dir.Path("missing.csv")); }), 2);
}

// Writing: replace_mode_test.cpp, for both ways of replacing a file.
TEST(IoErrors, ReadingAMissingFolderOrEmptyNameIs3)
{
    TempDir dir;
    EXPECT_EQ(ErrorCodeOf([&] { rtl::ReadText(dir.Path("no-such-folder/file.txt")); }), 3);
    EXPECT_EQ(ErrorCodeOf([&] { rtl::ReadText(""); }), 3);
}

TEST(IoErrors, ReadingAFolderIs5)
{
    TempDir dir;
    const std::string folder = dir.Path("folder");
    std::filesystem::create_directory(test_support::FsPath(folder));
    EXPECT_EQ(ErrorCodeOf([&] { rtl::ReadText(folder); }), 5);
}

#ifndef _WIN32
TEST(IoErrors, BackslashesSeparateFoldersHereAndALeadingOneIsTheRoot)
{
    TempDir dir;
    std::filesystem::create_directory(test_support::FsPath(dir.Path("sub")));
    std::string backslashed = dir.Path("sub/file.txt");  // an absolute path: "\\tmp\\...\\sub\\file.txt"
    std::replace(backslashed.begin(), backslashed.end(), '/', '\\');
    const std::string& windowsForm = backslashed;  // a modifiable string would pick the writer into memory
    ASSERT_TRUE(windowsForm.starts_with('\\'));
    rtl::TextWriter writer(windowsForm);
    writer.WriteLine("x");
    writer.Close();
    EXPECT_EQ(ReadBytes(dir.Path("sub/file.txt")), "x\r\n");
}
#endif

}  // namespace
