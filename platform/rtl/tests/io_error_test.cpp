/*
 * Checks the codes, details and messages of IoError, first on errors made from tables, then on
 * those thrown by real reads and writes in a temporary folder. ErrorCodeOf and FailureOf run an
 * action and turn its exception into a value that can be compared. The expected messages are
 * German; naming a file changes the text but leaves code and detail as they were.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>

#include "rtl/error.h"
#include "rtl/text_reader.h"
#include "rtl/text_writer.h"
#include "rtl/texts.h"
#include "test_support/files.h"
#include "test_support/write_protection.h"

namespace {

using test_support::ReadBytes;
using test_support::TempDir;
using test_support::WriteBytes;

// Gives 0 when the action throws nothing. Exceptions of other types are not caught and fail the
// test.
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
    // Codes without a text of their own, here 32 and 1117, fall back to a general message with the
    // number.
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

TEST(IoErrorMessages, NameTheFileAndSayWhatTheCodeAloneDoesNot)
{
    using rtl::IoDetail;
    const std::string path = "d:\\transfer\\velmora.vbs";
    // One code can have several messages: 3 and 5 are told apart by the detail. 32 and 33 are
    // explained as a file in use once a file is named, although 32 alone reads "E/A-Fehler 32".
    const struct {
        int code;
        IoDetail detail;
        std::string message;
    } table[] = {
        {2, IoDetail::kNone, "Datei nicht gefunden: " + path},
        {3, IoDetail::kNone, "Ungültiger Dateiname: " + path},
        {3, IoDetail::kMissingFolder, "Der Ordner existiert nicht: " + path},
        {5, IoDetail::kNone, "Dateizugriff verweigert: " + path},
        {5, IoDetail::kFolder, "Das ist ein Ordner, keine Datei: " + path},
        {5, IoDetail::kFolderRefusesNewFile, "Der Ordner lässt keine neue Datei zu: " + path},
        {32, IoDetail::kNone, "Die Datei wird von einem anderen Programm verwendet: " + path},
        {33, IoDetail::kNone, "Die Datei wird von einem anderen Programm verwendet: " + path},
        {101, IoDetail::kNone, "Zu wenig Speicherplatz: " + path},
        {1117, IoDetail::kNone, "E/A-Fehler 1117: " + path},
    };
    for (const auto& [code, detail, message] : table) {
        const rtl::IoError plain(code, detail);
        // OfFile returns a new error and leaves `plain` without a path, which the last two checks
        // of the loop rely on.
        const rtl::IoError named = plain.OfFile(path);
        EXPECT_EQ(named.what(), message) << code;
        EXPECT_EQ(named.Code(), code);
        EXPECT_EQ(named.Detail(), detail);
        // A full stop after the path would read as part of the name.
        EXPECT_EQ(rtl::DisplayMessage(named), message);
        // Without a file the run-time library's text stays.
        EXPECT_EQ(plain.what(), rtl::IoErrorMessage(code));
        // DisplayMessage adds the stop here because no path ends the text: code 2 becomes "Datei
        // nicht gefunden."
        EXPECT_EQ(rtl::DisplayMessage(plain), rtl::IoErrorMessage(code) + ".");
    }
}

// What the system reports, as IoError code and detail.
std::pair<int, rtl::IoDetail> FailureOf(const std::function<void()>& action)
{
    // An action that throws no IoError gives code 0 with kNone, which matches none of the failures
    // expected below.
    try {
        action();
    } catch (const rtl::IoError& error) {
        return {error.Code(), error.Detail()};
    }
    return {0, rtl::IoDetail::kNone};
}

TEST(IoErrors, TellAMissingFolderAFolderAndAFolderThatRefusesNewFiles)
{
    using rtl::IoDetail;
    TempDir dir;
    const std::string inMissingFolder = dir.Path("no-such-folder/file.txt");
    const std::string folder = dir.Path("folder");
    std::filesystem::create_directory(test_support::FsPath(folder));
    const std::string inClosedFolder = folder + "/file.txt";
    // The file must exist before its folder is closed, so that the refusal can concern only the
    // new file beside it.
    WriteBytes(inClosedFolder, "keep me\r\n");
    const std::pair<int, IoDetail> missingFolder{3, IoDetail::kMissingFolder};
    const std::pair<int, IoDetail> aFolder{5, IoDetail::kFolder};

    EXPECT_EQ(FailureOf([&] { rtl::ReadText(inMissingFolder); }), missingFolder);
    // The writer is only constructed, neither written to nor closed, so the failure has to come
    // from opening it.
    EXPECT_EQ(FailureOf([&] { rtl::TextWriter writer(inMissingFolder, rtl::ReplaceMode::kAllOrNothing); }),
              missingFolder);
    // An empty name shares code 3 with a missing folder but has no detail. The literal becomes a
    // temporary string, which cannot bind to the constructor that writes into memory, so it is
    // taken as a path.
    EXPECT_EQ(FailureOf([&] { rtl::TextWriter writer(""); }), (std::pair{3, IoDetail::kNone}));
    EXPECT_EQ(FailureOf([&] { rtl::ReadText(folder); }), aFolder);
    // The same code and detail are expected for reading and for writing a folder.
    EXPECT_EQ(FailureOf([&] { rtl::TextWriter writer(folder, rtl::ReplaceMode::kAllOrNothing); }), aFolder);
    {
        // The file may be changed, but no new file may be put beside it.
        const test_support::WriteProtection closed(folder);
        // Code 5 alone would read as if the file itself were refused; the detail puts the blame on
        // the folder.
        EXPECT_EQ(FailureOf([&] { rtl::TextWriter writer(inClosedFolder, rtl::ReplaceMode::kAllOrNothing); }),
                  (std::pair{5, IoDetail::kFolderRefusesNewFile}));
    }
    // The refused writer must not have touched the earlier content. This is read after the block,
    // when `closed` is gone.
    EXPECT_EQ(ReadBytes(inClosedFolder), "keep me\r\n");
}

TEST(IoErrors, OpeningAMissingFileIs2)
{
    TempDir dir;
    // The folder is there and only the file is missing, which makes this 2 and not 3.
    EXPECT_EQ(ErrorCodeOf([&] { rtl::ReadText(dir.Path("missing.csv")); }), 2);
}

// Writing: replace_mode_test.cpp, for both ways of replacing a file.
TEST(IoErrors, ReadingAMissingFolderOrEmptyNameIs3)
{
    TempDir dir;
    // Here the folder on the way to the file is missing, so the code differs from that of a
    // missing file.
    EXPECT_EQ(ErrorCodeOf([&] { rtl::ReadText(dir.Path("no-such-folder/file.txt")); }), 3);
    EXPECT_EQ(ErrorCodeOf([&] { rtl::ReadText(""); }), 3);
}

TEST(IoErrors, ReadingAFolderIs5)
{
    TempDir dir;
    const std::string folder = dir.Path("folder");
    // The folder has to exist: without it the read would report a missing file, 2.
    std::filesystem::create_directory(test_support::FsPath(folder));
    EXPECT_EQ(ErrorCodeOf([&] { rtl::ReadText(folder); }), 5);
}

#ifndef _WIN32
TEST(IoErrors, BackslashesSeparateFoldersHereAndALeadingOneIsTheRoot)
{
    TempDir dir;
    std::filesystem::create_directory(test_support::FsPath(dir.Path("sub")));
    std::string backslashed = dir.Path("sub/file.txt");  // an absolute path: "\\tmp\\...\\sub\\file.txt"
    // The leading slash is turned as well, so the path stays absolute only if the writer takes a
    // first backslash for the root.
    std::replace(backslashed.begin(), backslashed.end(), '/', '\\');
    const std::string& windowsForm = backslashed;  // a modifiable string would pick the writer into memory
    ASSERT_TRUE(windowsForm.starts_with('\\'));
    rtl::TextWriter writer(windowsForm);
    writer.WriteLine("x");
    // Until this call the line may still be in the writer's buffer and the file is not committed.
    writer.Close();
    // Read back under the name with slashes: had the backslashes been taken as part of a file
    // name, nothing would be found here. The line ends in CR LF on this platform too.
    EXPECT_EQ(ReadBytes(dir.Path("sub/file.txt")), "x\r\n");
}
#endif

}  // namespace
