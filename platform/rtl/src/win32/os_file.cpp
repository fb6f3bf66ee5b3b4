/*
 * Opens, reads and writes files through Win32 handles and turns failures into IoError. RunTimeCode
 * maps the system's error to a run-time code, FailureOf adds what the path reveals, and
 * ThrowLastError applies both to the thread's last error. An OsFile owns its handle; null marks
 * one that was closed or moved from, and the destructor leaves it alone.
 */
#include "../os_file.h"

#include <windows.h>

#include <algorithm>
#include <utility>

#include "../native_path.h"
#include "rtl/error.h"
#include "run_time_code.h"

namespace rtl {

// Several system errors share one code. An error without a counterpart keeps its own number, so a
// sharing violation stays 32.
int RunTimeCode(unsigned long error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND: return io_code::kFileNotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_DIRECTORY: return io_code::kInvalidName;
    case ERROR_TOO_MANY_OPEN_FILES: return io_code::kTooManyOpenFiles;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
    // A file that could not be renamed or removed while one took another's place.
    case ERROR_UNABLE_TO_REMOVE_REPLACED:
    case ERROR_UNABLE_TO_MOVE_REPLACEMENT:
    case ERROR_UNABLE_TO_MOVE_REPLACEMENT_2: return io_code::kAccessDenied;
    case ERROR_HANDLE_EOF: return io_code::kReadPastEnd;
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_DISK_FULL: return io_code::kDiskFull;
    default: return static_cast<int>(error);
    }
}

IoError FailureOf(unsigned long error, const std::wstring& nativePath)
{
    // Without a path (an empty name, or none known) there is no folder to speak of.
    IoDetail detail = IoDetail::kNone;
    if (error == ERROR_PATH_NOT_FOUND && !nativePath.empty()) detail = IoDetail::kMissingFolder;
    if (error == ERROR_ACCESS_DENIED && !nativePath.empty()) {
        // Windows also answers "access denied" when a folder is opened as a file; the attributes
        // tell the two apart. This call can change the last error, so the code must have been
        // fetched before.
        const DWORD attributes = GetFileAttributesW(nativePath.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) detail = IoDetail::kFolder;
    }
    return IoError(RunTimeCode(error), detail);
}

void ThrowLastError(const std::wstring& nativePath)
{
    // Fetched before any other system call can overwrite it.
    const DWORD error = GetLastError();
    throw FailureOf(error, nativePath);
}

namespace {

OsHandle Open(const std::string& path, DWORD access, DWORD share, DWORD disposition)
{
    const std::wstring native = NativePath(path);
    const HANDLE handle = CreateFileW(native.c_str(), access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL,
                                      nullptr);
    // CreateFileW reports failure as INVALID_HANDLE_VALUE, not null. It must not get into an
    // OsFile, whose only mark for "no handle" is null.
    if (handle == INVALID_HANDLE_VALUE) ThrowLastError(native);
    return handle;
}

}  // namespace

OsFile OsFile::OpenForReading(const std::string& path)
{
    return OsFile(Open(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING));
}

OsFile OsFile::CreateForWriting(const std::string& path)
{
    // Open first and empty afterwards: a file we may not change keeps its
    // content, and an existing file keeps its attributes and access rights.
    OsFile file(Open(path, GENERIC_WRITE, FILE_SHARE_READ, OPEN_ALWAYS));
    // The position is 0 after opening, so this cuts off all content. `file` already owns the
    // handle, which is therefore closed if this throws.
    if (!SetEndOfFile(file.handle_)) ThrowLastError();
    return file;
}

std::variant<OsFile, NoNewFile> OsFile::CreateNew(const std::string& path)
{
    const std::wstring native = NativePath(path);
    const HANDLE handle = CreateFileW(native.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle != INVALID_HANDLE_VALUE) return OsFile(handle);
    const DWORD error = GetLastError();
    // A taken name and a refused access come back as values the caller can act on; other failures
    // throw.
    if (error == ERROR_FILE_EXISTS) return NoNewFile::kNameTaken;
    if (RunTimeCode(error) == io_code::kAccessDenied) return NoNewFile::kAccessDenied;
    throw FailureOf(error, native);
}

// The source is left with null, so the handle is closed only once.
OsFile::OsFile(OsFile&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}

OsFile::~OsFile()
{
    if (handle_) CloseHandle(handle_);
}

std::size_t OsFile::Read(char* buffer, std::size_t size)
{
    DWORD got = 0;
    // The system takes a 32-bit count, which a larger size would not fit. One call therefore reads
    // at most 1 GiB and may return less than was asked for.
    const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
    if (!ReadFile(handle_, buffer, wanted, &got, nullptr)) {
        // The writing end of a pipe was closed: this is the end of the input, not a failure.
        if (GetLastError() == ERROR_BROKEN_PIPE) return 0;
        ThrowLastError();
    }
    return got;
}

std::size_t OsFile::SizeHint() const
{
    LARGE_INTEGER size{};
    // Pipes and consoles have no size to ask for; they give 0, as an empty file does.
    if (GetFileType(handle_) != FILE_TYPE_DISK || !GetFileSizeEx(handle_, &size)) return 0;
    return static_cast<std::size_t>(size.QuadPart);
}

void OsFile::Write(const char* data, std::size_t size)
{
    // A write may take only part of a chunk, so the loop goes on from what was really written. 2.5
    // GiB needs at least three calls.
    while (size > 0) {
        DWORD put = 0;
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
        if (!WriteFile(handle_, data, chunk, &put, nullptr)) ThrowLastError();
        // Success without progress would otherwise repeat for ever.
        if (put == 0) throw IoError(io_code::kDiskFull);
        data += put;
        size -= put;
    }
}

void OsFile::FlushToDisk()
{
    if (!FlushFileBuffers(handle_)) ThrowLastError();
}

void OsFile::Close()
{
    // The handle is given up before the result is known, so the destructor does not close it again
    // when this throws.
    if (!CloseHandle(std::exchange(handle_, nullptr))) ThrowLastError();
}

}  // namespace rtl
