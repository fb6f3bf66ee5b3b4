/*
 * Wraps a POSIX file descriptor that one OsFile owns at a time, and turns errno values into the
 * run-time library's codes. The opening functions convert the path, open with O_CLOEXEC and hand
 * the descriptor to an OsFile; Read, Write and FlushToDisk then retry after EINTR and throw other
 * failures as IoError. Close reports a failure, whereas the destructor drops it, so a writer that
 * must learn of one closes explicitly.
 */
#include "../os_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "../native_path.h"
#include "rtl/error.h"
#include "run_time_code.h"

namespace rtl {

namespace {

constexpr int kClosed = -1;

bool FolderExists(const std::string& nativePath)
{
    const auto slash = nativePath.find_last_of('/');
    // The slash is kept, so that "/x" is looked up in "/" and not under an empty name.
    const std::string folder = slash == std::string::npos ? "." : nativePath.substr(0, slash + 1);
    struct stat info {};
    return ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

int RunTimeCode(int error, const std::string& nativePath)
{
    switch (error) {
    case ENOENT:
        return !nativePath.empty() && FolderExists(nativePath) ? io_code::kFileNotFound
                                                                : io_code::kInvalidName;
    case ENOTDIR:
    case ENAMETOOLONG:
    case EINVAL: return io_code::kInvalidName;
    case EMFILE:
    case ENFILE: return io_code::kTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
    case ETXTBSY: return io_code::kAccessDenied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return io_code::kDiskFull;
    // Any other errno is passed on as its own number.
    default: return error;
    }
}

IoError FailureOf(int error, const std::string& nativePath)
{
    const int code = RunTimeCode(error, nativePath);
    IoDetail detail = IoDetail::kNone;
    // An empty path or an overlong name also gives kInvalidName, but then no folder is known to be
    // missing.
    if (code == io_code::kInvalidName && !nativePath.empty() && (error == ENOENT || error == ENOTDIR))
        detail = IoDetail::kMissingFolder;
    if (error == EISDIR) detail = IoDetail::kFolder;
    return IoError(code, detail);
}

namespace {

OsHandle Open(const std::string& path, int flags)
{
    const std::string native = NativePath(path);
    const int fd = ::open(native.c_str(), flags | O_CLOEXEC, 0666);
    if (fd < 0) throw FailureOf(errno, native);
    struct stat info {};
    // Opening a folder with O_RDONLY succeeds, so it is turned away here, with the EISDIR that
    // opening it for writing gives.
    if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        // Taken before close, which may overwrite errno.
        const int error = S_ISDIR(info.st_mode) ? EISDIR : errno;
        ::close(fd);
        throw FailureOf(error, native);
    }
    return fd;
}

}  // namespace

OsFile OsFile::OpenForReading(const std::string& path)
{
    return OsFile(Open(path, O_RDONLY));
}

OsFile OsFile::CreateForWriting(const std::string& path)
{
    return OsFile(Open(path, O_WRONLY | O_CREAT | O_TRUNC));
}

std::variant<OsFile, NoNewFile> OsFile::CreateNew(const std::string& path)
{
    const std::string native = NativePath(path);
    // O_EXCL makes the check and the creation one step: a file already there is neither opened nor
    // emptied.
    const int fd = ::open(native.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) return OsFile(fd);
    const int error = errno;
    if (error == EEXIST) return NoNewFile::kNameTaken;
    if (RunTimeCode(error, native) == io_code::kAccessDenied) return NoNewFile::kAccessDenied;
    throw FailureOf(error, native);
}

// The source is left with kClosed, so that its destructor does not close the descriptor a second
// time.
OsFile::OsFile(OsFile&& other) noexcept : handle_(std::exchange(other.handle_, kClosed)) {}

OsFile::~OsFile()
{
    if (handle_ != kClosed) ::close(handle_);
}

std::size_t OsFile::Read(char* buffer, std::size_t size)
{
    for (;;) {
        const ssize_t got = ::read(handle_, buffer, size);
        if (got >= 0) return static_cast<std::size_t>(got);
        if (errno != EINTR) throw IoError(RunTimeCode(errno, {}));
    }
}

std::size_t OsFile::SizeHint() const
{
    struct stat info {};
    // Pipes and devices have no useful size; 0 stands for unknown.
    if (::fstat(handle_, &info) != 0 || !S_ISREG(info.st_mode)) return 0;
    return static_cast<std::size_t>(info.st_size);
}

void OsFile::Write(const char* data, std::size_t size)
{
    while (size > 0) {
        // The system may take less than asked: if 60 of 100 bytes go out, the next round writes
        // the other 40.
        const ssize_t put = ::write(handle_, data, size);
        if (put < 0 && errno == EINTR) continue;
        if (put < 0) throw IoError(RunTimeCode(errno, {}));
        // Without this, a write that takes nothing would repeat forever.
        if (put == 0) throw IoError(io_code::kDiskFull);
        data += put;
        size -= static_cast<std::size_t>(put);
    }
}

void OsFile::FlushToDisk()
{
    while (::fsync(handle_) != 0)
        if (errno != EINTR) throw IoError(RunTimeCode(errno, {}));
}

void OsFile::Close()
{
    // Given up before closing, so that the destructor leaves the number alone even when this
    // throws; it may by then belong to another file.
    const int fd = std::exchange(handle_, kClosed);
    // On Linux the descriptor is released even after EINTR, so that case counts as closed and is
    // not retried.
    if (::close(fd) != 0 && errno != EINTR) throw IoError(RunTimeCode(errno, {}));
}

}  // namespace rtl
