#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "rtl/error.h"
#include "rtl/text_file.h"
#include "test_support/files.h"
#include "test_support/write_protection.h"

namespace {

using test_support::ReadBytes;
using test_support::TempDir;
using test_support::WriteBytes;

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

TEST(IoErrors, AMissingFolderOrEmptyNameIs3)
{
    TempDir dir;
    const std::string inMissingFolder = dir.Path("no-such-folder/file.txt");
    EXPECT_EQ(ErrorCodeOf([&] { rtl::ReadText(inMissingFolder); }), 3);
    EXPECT_EQ(ErrorCodeOf([&] { rtl::TextWriter writer(inMissingFolder); }), 3);
    EXPECT_EQ(ErrorCodeOf([&] { rtl::TextWriter writer(""); }), 3);
}

TEST(IoErrors, AFolderOpenedAsAFileIs5)
{
    TempDir dir;
    const std::string folder = dir.Path("folder");
    std::filesystem::create_directory(test_support::FsPath(folder));
    EXPECT_EQ(ErrorCodeOf([&] { rtl::ReadText(folder); }), 5);
    EXPECT_EQ(ErrorCodeOf([&] { rtl::TextWriter writer(folder); }), 5);
}

TEST(IoErrors, AFileThatMayNotBeChangedIs5AndKeepsItsContent)
{
    TempDir dir;
    const std::string path = dir.Path("protected.txt");
    WriteBytes(path, "keep me\r\n");
    {
        test_support::WriteProtection protection(path);
        EXPECT_EQ(ErrorCodeOf([&] { rtl::TextWriter writer(path); }), 5);
    }
    EXPECT_EQ(ReadBytes(path), "keep me\r\n");
}

#ifndef _WIN32

TEST(IoErrors, AFullDiskIs101WhenTheOutputIsWritten)
{
    // /dev/full accepts the open and refuses every write with "no space".
    rtl::TextWriter writer("/dev/full");
    writer.WriteLine("data");
    EXPECT_EQ(ErrorCodeOf([&] { writer.Close(); }), 101);
}

TEST(IoErrors, BackslashesSeparateFoldersHere)
{
    TempDir dir;
    std::filesystem::create_directory(test_support::FsPath(dir.Path("sub")));
    const std::string windowsForm = dir.Path("sub") + "\\file.txt";
    rtl::TextWriter writer(windowsForm);
    writer.WriteLine("x");
    writer.Close();
    EXPECT_EQ(ReadBytes(dir.Path("sub/file.txt")), "x\r\n");
}
#endif

}  // namespace
