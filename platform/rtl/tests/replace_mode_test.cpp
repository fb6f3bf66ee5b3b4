// TextWriter with ReplaceMode::kAllOrNothing: the earlier file stays as it
// was until the new one is complete, and nothing else is left behind. Also
// the one home of what makes writing fail (a full disk, a write-protected
// file, a folder or no name as target), for both ways of replacing a file.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

#include "rtl/error.h"
#include "rtl/text_writer.h"
#include "test_support/files.h"
#include "test_support/precondition.h"
#include "test_support/small_volume.h"
#ifdef _WIN32
#include <windows.h>

#include <memory>

#include "rtl/wide_text.h"
#else
#include "test_support/read_only_file.h"
#endif
#include "test_support/write_protection.h"

namespace {

namespace fs = std::filesystem;
using rtl::ReplaceMode;
using test_support::FsPath;
using test_support::ReadBytes;
using test_support::WriteBytes;

constexpr const char* kEarlier = "Const EARLIER = 1\r\n";

class AllOrNothingWriter : public testing::Test {
protected:
    // The names in `folder`.
    static std::set<std::string> Names(const std::string& folder)
    {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(FsPath(folder))) {
            const std::u8string name = entry.path().filename().u8string();
            names.emplace(name.begin(), name.end());
        }
        return names;
    }

    // The IoError code of writing `text` to `path`, 0 when it was written.
    static int Replace(const std::string& path, const std::string& text, ReplaceMode mode = ReplaceMode::kAllOrNothing)
    {
        try {
            rtl::TextWriter writer(path, mode);
            writer.WriteLine(text);
            writer.Close();
        } catch (const rtl::IoError& error) {
            return error.Code();
        }
        return 0;
    }

    test_support::TempDir dir_;
    std::string path_ = dir_.Path("velmora.vbs");
};

TEST_F(AllOrNothingWriter, TheEarlierFileStaysUntilCloseThenTheNewOneTakesItsPlace)
{
    WriteBytes(path_, kEarlier);
    rtl::TextWriter writer(path_, ReplaceMode::kAllOrNothing);
    writer.WriteLine(std::string(400'000, 'n'));  // more than the buffer: some of it is on the disk
    EXPECT_EQ(ReadBytes(path_), kEarlier);
    writer.WriteLine("end");
    writer.Close();
    EXPECT_EQ(ReadBytes(path_), std::string(400'000, 'n') + "\r\nend\r\n");
    EXPECT_EQ(Names(dir_.Root()), std::set<std::string>{"velmora.vbs"});
}

TEST_F(AllOrNothingWriter, AMissingFileIsCreated)
{
    EXPECT_EQ(Replace(path_, "neu"), 0);
    EXPECT_EQ(ReadBytes(path_), "neu\r\n");
    EXPECT_EQ(Names(dir_.Root()), std::set<std::string>{"velmora.vbs"});
}

TEST_F(AllOrNothingWriter, AWriterDroppedBeforeCloseLeavesTheEarlierFileAndNothingElse)
{
    WriteBytes(path_, kEarlier);
    {
        rtl::TextWriter writer(path_, ReplaceMode::kAllOrNothing);
        writer.WriteLine(std::string(400'000, 'n'));
    }
    EXPECT_EQ(ReadBytes(path_), kEarlier);
    EXPECT_EQ(Names(dir_.Root()), std::set<std::string>{"velmora.vbs"});
}

std::string OwnProcessId()
{
#ifdef _WIN32
    return std::to_string(GetCurrentProcessId());
#else
    return std::to_string(getpid());
#endif
}

TEST_F(AllOrNothingWriter, TheNewFileIsNamedAfterTheTargetAndThisRun)
{
    WriteBytes(path_, kEarlier);
    rtl::TextWriter writer(path_, ReplaceMode::kAllOrNothing);
    EXPECT_EQ(Names(dir_.Root()), (std::set<std::string>{"velmora.vbs", "velmora.vbs." + OwnProcessId() + ".tmp"}));
    writer.Close();
    EXPECT_EQ(Names(dir_.Root()), std::set<std::string>{"velmora.vbs"});
}

TEST_F(AllOrNothingWriter, FilesLeftByKilledRunsAreNeverInTheWayAndNotTouched)
{
    // Earlier runs' names, a hundred of the old kind among them, and the very
    // name this run would take first (a killed run with the same id).
    std::set<std::string> leftOvers = {"velmora.vbs.tmp", "velmora.vbs.4711.tmp", "velmora.vbs." + OwnProcessId() + ".tmp"};
    for (int attempt = 1; attempt < 100; ++attempt) leftOvers.insert("velmora.vbs." + std::to_string(attempt) + ".tmp");
    for (const std::string& name : leftOvers) WriteBytes(dir_.Path(name), "left over\r\n");

    EXPECT_EQ(Replace(path_, "neu"), 0);
    EXPECT_EQ(ReadBytes(path_), "neu\r\n");
    for (const std::string& name : leftOvers) EXPECT_EQ(ReadBytes(dir_.Path(name)), "left over\r\n") << name;
    leftOvers.insert("velmora.vbs");
    EXPECT_EQ(Names(dir_.Root()), leftOvers);
}

// The one home of the full disk: the script writer, the converter and the
// window all write through here.
TEST_F(AllOrNothingWriter, AFullDiskKeepsTheEarlierFileWhereWritingInPlaceLosesIt)
{
    const std::string volume = dir_.Path("klein");
    fs::create_directory(FsPath(volume));
    const test_support::SmallVolume small(volume, 64 * 1024);
    REQUIRE_PRECONDITION(small.Mounted(),
                         "no small tmpfs on " << volume << " (mounting one needs root; under Wine the host mounts it)");
    const std::string script = volume + "/velmora.vbs";
    const std::string tooLarge(100'000, 'x');

    WriteBytes(script, kEarlier);
    EXPECT_EQ(Replace(script, tooLarge), rtl::io_code::kDiskFull);
    EXPECT_EQ(ReadBytes(script), kEarlier);
    EXPECT_EQ(Names(volume), std::set<std::string>{"velmora.vbs"});

    // The same error as in place, where the earlier file is lost.
    EXPECT_EQ(Replace(script, tooLarge, ReplaceMode::kInPlace), rtl::io_code::kDiskFull);
    EXPECT_NE(ReadBytes(script), kEarlier);
}

constexpr ReplaceMode kBothModes[] = {ReplaceMode::kInPlace, ReplaceMode::kAllOrNothing};

// The one home of the write-protected target (the hosts file and the script
// are written all or nothing, the text box's file in place).
TEST_F(AllOrNothingWriter, AFileThatMayNotBeChangedIsRefusedAndKeptInBothModes)
{
    WriteBytes(path_, kEarlier);
    for (const ReplaceMode mode : kBothModes) {
        {
            const test_support::WriteProtection protection(path_);
            EXPECT_EQ(Replace(path_, "neu", mode), rtl::io_code::kAccessDenied) << static_cast<int>(mode);
        }
        EXPECT_EQ(ReadBytes(path_), kEarlier) << static_cast<int>(mode);
        EXPECT_EQ(Names(dir_.Root()), std::set<std::string>{"velmora.vbs"}) << static_cast<int>(mode);
    }
}

// The one home of a folder (or no file name at all) where the file should go.
TEST_F(AllOrNothingWriter, AFolderAMissingFolderAndAnEmptyNameFailAlikeInBothModes)
{
    fs::create_directory(FsPath(dir_.Path("ordner")));
    const std::pair<std::string, int> table[] = {
        {dir_.Path("ordner"), rtl::io_code::kAccessDenied},
        {dir_.Path("fehlt/velmora.vbs"), 3},
        {std::string(), 3},
    };
    for (const auto& [path, code] : table) {
        for (const ReplaceMode mode : kBothModes)
            EXPECT_EQ(Replace(path, "x", mode), code) << path << " " << static_cast<int>(mode);
    }
    EXPECT_EQ(Names(dir_.Root()), std::set<std::string>{"ordner"});
}

#ifdef _WIN32
// Another program has the file open and does not let it be deleted (an
// editor, say): the new file cannot take its place at the last step.
TEST_F(AllOrNothingWriter, AFileHeldOpenWithoutShareDeleteIsKeptAndNothingIsLeft)
{
    WriteBytes(path_, kEarlier);
    const std::unique_ptr<void, decltype(&CloseHandle)> held(
        CreateFileW(rtl::Utf8ToWide(path_).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr),
        &CloseHandle);
    ASSERT_NE(held.get(), INVALID_HANDLE_VALUE);

    EXPECT_EQ(Replace(path_, "neu"), 32);  // a sharing violation
    EXPECT_EQ(ReadBytes(path_), kEarlier);
    EXPECT_EQ(Names(dir_.Root()), std::set<std::string>{"velmora.vbs"});
}

TEST_F(AllOrNothingWriter, TheNewFileKeepsTheEarliersAttributes)
{
    WriteBytes(path_, kEarlier);
    const std::wstring path = rtl::Utf8ToWide(path_);
    ASSERT_TRUE(SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_HIDDEN));
    ASSERT_EQ(GetFileAttributesW(path.c_str()) & FILE_ATTRIBUTE_HIDDEN, DWORD{FILE_ATTRIBUTE_HIDDEN});

    EXPECT_EQ(Replace(path_, "neu"), 0);
    EXPECT_EQ(ReadBytes(path_), "neu\r\n");
    EXPECT_EQ(GetFileAttributesW(path.c_str()) & FILE_ATTRIBUTE_HIDDEN, DWORD{FILE_ATTRIBUTE_HIDDEN});
}

TEST_F(AllOrNothingWriter, ADeviceIsWrittenDirectly)
{
    // Wine refuses to set the end of NUL (error 6), in place as well.
    EXPECT_EQ(Replace("NUL", "x"), Replace("NUL", "x", ReplaceMode::kInPlace));
}
#else
TEST_F(AllOrNothingWriter, ADeviceIsWrittenDirectly)
{
    // /dev/full accepts the open and refuses every write with "no space".
    for (const ReplaceMode mode : kBothModes) {
        EXPECT_EQ(Replace("/dev/null", "x", mode), 0);
        EXPECT_EQ(Replace("/dev/full", "x", mode), rtl::io_code::kDiskFull);
    }
}

TEST_F(AllOrNothingWriter, AReadOnlyFileIsRefusedAndKept)
{
    // In a folder where anybody may put a new file in its place.
    const std::string folder = dir_.Path("offen");
    fs::create_directory(FsPath(folder));
    fs::permissions(FsPath(folder), fs::perms::all);
    const std::string path = folder + "/velmora.vbs";
    WriteBytes(path, kEarlier);
    {
        const test_support::ReadOnlyFile readOnly(path);
        EXPECT_EQ(Replace(path, "neu"), rtl::io_code::kAccessDenied);
    }
    EXPECT_EQ(ReadBytes(path), kEarlier);
    EXPECT_EQ(Names(folder), std::set<std::string>{"velmora.vbs"});
}

TEST_F(AllOrNothingWriter, ASymbolicLinkStaysAndItsFileIsReplaced)
{
    const std::string file = dir_.Path("skripte/velmora.vbs");
    fs::create_directory(FsPath(dir_.Path("skripte")));
    WriteBytes(file, kEarlier);
    fs::create_symlink(FsPath(file), FsPath(path_));
    EXPECT_EQ(Replace(path_, "neu"), 0);
    EXPECT_TRUE(fs::is_symlink(FsPath(path_)));
    EXPECT_EQ(ReadBytes(file), "neu\r\n");
    EXPECT_EQ(Names(dir_.Path("skripte")), std::set<std::string>{"velmora.vbs"});
}

TEST_F(AllOrNothingWriter, TheNewFileKeepsTheEarliersPermissions)
{
    WriteBytes(path_, kEarlier);
    fs::permissions(FsPath(path_), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(Replace(path_, "neu"), 0);
    EXPECT_EQ(fs::status(FsPath(path_)).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}
#endif

}  // namespace
