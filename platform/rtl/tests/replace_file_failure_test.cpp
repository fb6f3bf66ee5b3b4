// ReplaceFileW failing half-way, in each state Windows documents for it when
// given a backup name (Wine's call cannot be made to): afterwards the earlier
// file or the new one is under the target's name, neither is lost, and
// nothing else is left that could be removed.
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <map>
#include <ostream>
#include <string>

#include "rtl/error.h"
#include "rtl/text_writer.h"
#include "rtl/wide_text.h"
#include "test_support/files.h"
#include "win32/replace_file_call.h"

namespace {

using test_support::ReadBytes;
using test_support::WriteBytes;

constexpr const char* kEarlier = "Const EARLIER = 1\r\n";
constexpr const char* kNew = "neu\r\n";
constexpr const char* kOtherProgram = "fremd\r\n";

BOOL Fail(DWORD error)
{
    SetLastError(error);
    return FALSE;
}

// The earlier file goes to the backup's name, as ReplaceFileW's first step.
void MoveAside(const wchar_t* replaced, const wchar_t* backup)
{
    if (!MoveFileExW(replaced, backup, MOVEFILE_REPLACE_EXISTING)) ADD_FAILURE() << "moving aside: " << GetLastError();
}

// Another program's handle on the backup, which lets it be neither renamed
// nor deleted; closed at the end of each test.
HANDLE heldBackup = INVALID_HANDLE_VALUE;

// Nothing changed: both files under their own names, no backup.
BOOL RemovingTheReplacedFails(const wchar_t*, const wchar_t*, const wchar_t*)
{
    return Fail(ERROR_UNABLE_TO_REMOVE_REPLACED);
}

BOOL MovingTheReplacementFails(const wchar_t*, const wchar_t*, const wchar_t*)
{
    return Fail(ERROR_UNABLE_TO_MOVE_REPLACEMENT);
}

// As Wine, when the earlier file cannot be moved to the backup's name.
BOOL MovingAsideIsDenied(const wchar_t*, const wchar_t*, const wchar_t*)
{
    return Fail(ERROR_ACCESS_DENIED);
}

// The earlier file only under the backup's name, the new one under its own.
BOOL MovingTheReplacementFailsAfterTheBackup(const wchar_t* replaced, const wchar_t*, const wchar_t* backup)
{
    MoveAside(replaced, backup);
    return Fail(ERROR_UNABLE_TO_MOVE_REPLACEMENT_2);
}

// The same, while another program holds the backup open.
BOOL MovingTheReplacementFailsWithTheBackupHeld(const wchar_t* replaced, const wchar_t*, const wchar_t* backup)
{
    MoveAside(replaced, backup);
    heldBackup = CreateFileW(backup, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                             nullptr);
    if (heldBackup == INVALID_HANDLE_VALUE) ADD_FAILURE() << "holding the backup: " << GetLastError();
    return Fail(ERROR_UNABLE_TO_MOVE_REPLACEMENT_2);
}

// The same, and another program made a file of the target's name meanwhile.
BOOL MovingTheReplacementFailsAndTheNameIsTaken(const wchar_t* replaced, const wchar_t*, const wchar_t* backup)
{
    MoveAside(replaced, backup);
    WriteBytes(rtl::WideToUtf8(replaced), kOtherProgram);
    return Fail(ERROR_UNABLE_TO_MOVE_REPLACEMENT_2);
}

struct FailureCase {
    const char* name;
    rtl::ReplaceFileCall call;
    int code;  // of the IoError, 0 when the writer's Close() succeeded
    // Every file in the folder afterwards: "tmp" and "bak" stand for the new
    // file's and the backup's names.
    std::map<std::string, std::string> files;
};

void PrintTo(const FailureCase& failureCase, std::ostream* out)
{
    *out << failureCase.name;
}

class ReplaceFileFailure : public testing::TestWithParam<FailureCase> {
protected:
    ~ReplaceFileFailure() override
    {
        if (heldBackup != INVALID_HANDLE_VALUE) CloseHandle(heldBackup);
        heldBackup = INVALID_HANDLE_VALUE;
    }

    // The IoError code of writing kNew to the target all or nothing.
    int Replace()
    {
        const rtl::ScopedReplaceFileCall call(GetParam().call);
        try {
            rtl::TextWriter writer(target_, rtl::ReplaceMode::kAllOrNothing);
            writer.Write(kNew);
            writer.Close();
        } catch (const rtl::IoError& error) {
            return error.Code();
        }
        return 0;
    }

    // The files in the folder with their contents, under the names the case uses.
    std::map<std::string, std::string> Files() const
    {
        const std::string newFile = "velmora.vbs." + std::to_string(GetCurrentProcessId()) + ".tmp";
        const std::map<std::string, std::string> names = {
            {"velmora.vbs", "velmora.vbs"}, {newFile, "tmp"}, {newFile + ".bak", "bak"}};
        std::map<std::string, std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(test_support::FsPath(dir_.Root()))) {
            const std::u8string utf8 = entry.path().filename().u8string();
            const std::string name(utf8.begin(), utf8.end());
            const auto known = names.find(name);
            files[known == names.end() ? name : known->second] = ReadBytes(dir_.Path(name));
        }
        return files;
    }

    test_support::TempDir dir_;
    std::string target_ = dir_.Path("velmora.vbs");
};

TEST_P(ReplaceFileFailure, LeavesTheEarlierOrTheNewFileUnderTheNameAndLosesNeither)
{
    WriteBytes(target_, kEarlier);
    EXPECT_EQ(Replace(), GetParam().code);
    EXPECT_EQ(Files(), GetParam().files);
}

constexpr int kAccessDenied = rtl::io_code::kAccessDenied;

INSTANTIATE_TEST_SUITE_P(
    States, ReplaceFileFailure,
    testing::Values(
        FailureCase{"RemovingTheReplacedFails", &RemovingTheReplacedFails, kAccessDenied,
                    {{"velmora.vbs", kEarlier}}},
        FailureCase{"MovingTheReplacementFails", &MovingTheReplacementFails, kAccessDenied,
                    {{"velmora.vbs", kEarlier}}},
        FailureCase{"MovingAsideIsDenied", &MovingAsideIsDenied, kAccessDenied, {{"velmora.vbs", kEarlier}}},
        // The earlier file is put back.
        FailureCase{"MovingTheReplacementFailsAfterTheBackup", &MovingTheReplacementFailsAfterTheBackup,
                    kAccessDenied, {{"velmora.vbs", kEarlier}}},
        // It cannot be put back: the new file goes in its place instead; the
        // backup cannot be removed while it is held.
        FailureCase{"MovingTheReplacementFailsWithTheBackupHeld", &MovingTheReplacementFailsWithTheBackupHeld, 0,
                    {{"velmora.vbs", kNew}, {"bak", kEarlier}}},
        // Neither may take the name: both stay, and the other program's file.
        FailureCase{"MovingTheReplacementFailsAndTheNameIsTaken", &MovingTheReplacementFailsAndTheNameIsTaken,
                    kAccessDenied, {{"velmora.vbs", kOtherProgram}, {"tmp", kNew}, {"bak", kEarlier}}}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
