#include "../file_replacement.h"

#include <windows.h>

#include "../native_path.h"
#include "replace_file_call.h"
#include "rtl/error.h"
#include "rtl/wide_text.h"
#include "run_time_code.h"
#include "unique_file_handle.h"

namespace rtl {

namespace {

// The file's own path: links followed, short names and case as stored.
std::string FinalPath(HANDLE file)
{
    const DWORD size = GetFinalPathNameByHandleW(file, nullptr, 0, FILE_NAME_NORMALIZED);
    if (size == 0) ThrowLastError();
    std::wstring path(size, L'\0');
    const DWORD length = GetFinalPathNameByHandleW(file, path.data(), size, FILE_NAME_NORMALIZED);
    if (length == 0 || length >= size) ThrowLastError();
    path.resize(length);
    return WideToUtf8(path);
}

// Renames within the folder, never over a file that is there, and returns
// once the step is on the disk.
bool Rename(const std::wstring& from, const std::wstring& to)
{
    return MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH) != 0;
}

// Gives `newFile` those attributes of `earlier` that ReplaceFileW keeps on
// Windows; Wine's only renames, so given beforehand they stay either way.
void KeepAttributes(const std::wstring& earlier, const std::wstring& newFile)
{
    constexpr DWORD kKept =
        FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    const DWORD attributes = GetFileAttributesW(earlier.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & kKept) != 0)
        SetFileAttributesW(newFile.c_str(), attributes & kKept);
}

}  // namespace

PathFacts InspectPath(const std::string& path)
{
    using What = PathFacts::What;
    const std::wstring native = NativePath(path);
    // Opened for writing, as writing in place would, but not emptied; and for
    // deleting, as putting the new file in its place will: a program that
    // holds the file open without letting it be deleted refuses it here,
    // before anything is written (Wine's ReplaceFileW would leave a file of
    // its own behind).
    const UniqueFileHandle file =
        AdoptFileHandle(CreateFileW(native.c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_NOT_FOUND) throw FailureOf(error, native);
        // Not found, yet there: a symbolic link to nothing.
        return {GetFileAttributesW(native.c_str()) == INVALID_FILE_ATTRIBUTES ? What::kNothing : What::kDanglingLink,
                {}};
    }
    if (GetFileType(file.get()) != FILE_TYPE_DISK) return {What::kOther, {}};
    return {What::kRegularFile, FinalPath(file.get())};
}

void PutInPlace(PendingFile& replacement, const ReplacementTarget& target)
{
    const std::wstring from = NativePath(replacement.Path());
    const std::wstring to = NativePath(target.path);
    if (target.kind != ReplacementTarget::Kind::kExistingFile) {
        if (!Rename(from, to)) ThrowLastError(to);
        return replacement.Keep();
    }
    KeepAttributes(to, from);
    // Named after the new file, which no other run uses.
    const std::wstring backup = from + L".bak";
    if (CurrentReplaceFileCall()(to.c_str(), from.c_str(), backup.c_str())) {
        replacement.Keep();
        DeleteFileW(backup.c_str());
        return;
    }
    const DWORD error = GetLastError();
    // Any other failure leaves both files under their own names, and no
    // backup. This one leaves the earlier file under the backup's name
    // alone: back under its own, or else the new one in its place.
    if (error == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2) {
        if (Rename(backup, to)) throw FailureOf(error, to);
        if (Rename(from, to)) {
            replacement.Keep();
            DeleteFileW(backup.c_str());
            return;
        }
        replacement.Keep();
    }
    throw FailureOf(error, to);
}

void RemoveFile(const std::string& path) noexcept
{
    DeleteFileW(NativePath(path).c_str());
}

unsigned long ProcessId() noexcept
{
    return GetCurrentProcessId();
}

}  // namespace rtl
