#include "../file_replacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>

#include "../native_path.h"
#include "rtl/error.h"
#include "run_time_code.h"

namespace rtl {

namespace {

struct FreeText {
    void operator()(char* text) const noexcept { std::free(text); }
};

std::string ResolvedPath(const std::string& nativePath)
{
    const std::unique_ptr<char, FreeText> resolved(::realpath(nativePath.c_str(), nullptr));
    if (!resolved) throw IoError(RunTimeCode(errno, nativePath));
    return resolved.get();
}

}  // namespace

ReplacementTarget InspectReplacementTarget(const std::string& path)
{
    using Kind = ReplacementTarget::Kind;
    const std::string native = NativePath(path);
    // Opened for writing, but not emptied, to learn whether it may be changed.
    const int fd = ::open(native.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        const int code = RunTimeCode(error, native);
        struct stat link {};
        // A symbolic link to nothing yet: writing through it creates its file.
        if (code == io_code::kFileNotFound && ::lstat(native.c_str(), &link) == 0) return {Kind::kInPlace, path};
        if (code == io_code::kFileNotFound) return {Kind::kNewFile, path};
        throw FailureOf(error, native);
    }
    struct stat info {};
    const bool known = ::fstat(fd, &info) == 0;
    const int error = errno;
    ::close(fd);
    if (!known) throw IoError(RunTimeCode(error, native));
    if (!S_ISREG(info.st_mode)) return {Kind::kInPlace, path};
    return {Kind::kExistingFile, ResolvedPath(native)};
}

void PutInPlace(const std::string& replacement, const ReplacementTarget& target)
{
    const std::string from = NativePath(replacement);
    const std::string to = NativePath(target.path);
    struct stat info {};
    if (target.kind == ReplacementTarget::Kind::kExistingFile && ::stat(to.c_str(), &info) == 0 &&
        ::chmod(from.c_str(), info.st_mode & 07777) != 0)
        throw IoError(RunTimeCode(errno, from));
    if (::rename(from.c_str(), to.c_str()) != 0) throw IoError(RunTimeCode(errno, to));
}

void RemoveFile(const std::string& path) noexcept
{
    ::unlink(NativePath(path).c_str());
}

unsigned long ProcessId() noexcept
{
    return static_cast<unsigned long>(::getpid());
}

}  // namespace rtl
