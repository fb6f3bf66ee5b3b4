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

// The folder `path` lies in.
std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Writes the folder's entries to disk, so that a rename in it outlives a
// power failure. A file system that cannot flush a folder says EINVAL; it
// keeps its entries by other means.
void FlushFolder(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) throw IoError(RunTimeCode(errno, folder));
    const bool flushed = ::fsync(fd) == 0 || errno == EINVAL;
    const int error = errno;
    ::close(fd);
    if (!flushed) throw IoError(RunTimeCode(error, folder));
}

}  // namespace

PathFacts InspectPath(const std::string& path)
{
    using What = PathFacts::What;
    const std::string native = NativePath(path);
    // Opened for writing, but not emptied, to learn whether it may be changed.
    const int fd = ::open(native.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        if (RunTimeCode(error, native) != io_code::kFileNotFound) throw FailureOf(error, native);
        struct stat link {};
        return {::lstat(native.c_str(), &link) == 0 ? What::kDanglingLink : What::kNothing, {}};
    }
    struct stat info {};
    const bool known = ::fstat(fd, &info) == 0;
    const int error = errno;
    ::close(fd);
    if (!known) throw IoError(RunTimeCode(error, native));
    if (!S_ISREG(info.st_mode)) return {What::kOther, {}};
    return {What::kRegularFile, ResolvedPath(native)};
}

void PutInPlace(PendingFile& replacement, const ReplacementTarget& target)
{
    const std::string from = NativePath(replacement.Path());
    const std::string to = NativePath(target.path);
    struct stat info {};
    if (target.kind == ReplacementTarget::Kind::kExistingFile && ::stat(to.c_str(), &info) == 0 &&
        ::chmod(from.c_str(), info.st_mode & 07777) != 0)
        throw IoError(RunTimeCode(errno, from));
    // One step: the earlier file, or the new one, is under the name.
    if (::rename(from.c_str(), to.c_str()) != 0) throw IoError(RunTimeCode(errno, to));
    replacement.Keep();
    FlushFolder(FolderOf(to));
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
