/*
 * Answers questions about files, folders and the environment through POSIX calls, and advises the
 * kernel on huge pages. A failed lookup comes back as false or an empty string.
 */
#include "rtl/system.h"

#include <sys/mman.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>

#include "../native_path.h"

namespace rtl {

bool FileExists(const std::string& path)
{
    struct stat info {};
    // Whatever is not a folder counts, devices included.
    return ::stat(NativePath(path).c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

bool DirectoryExists(const std::string& path)
{
    struct stat info {};
    return ::stat(NativePath(path).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string EnvironmentVariable(const std::string& name)
{
    const char* value = std::getenv(name.c_str());
    // An unset variable and an empty one look the same to the caller.
    return value ? value : "";
}

namespace {
// The transparent huge pages of x86-64 Linux.
constexpr std::uintptr_t kLargePage = std::uintptr_t{2} << 20;
}  // namespace

void PreferLargePages([[maybe_unused]] void* data, [[maybe_unused]] std::size_t size)
{
#ifdef MADV_HUGEPAGE
    const auto begin = reinterpret_cast<std::uintptr_t>(data);
    // Start is rounded up and end down, so that only whole pages inside the buffer are advised: 5
    // MiB from address 1 MiB give 2 to 6 MiB.
    const std::uintptr_t first = (begin + kLargePage - 1) & ~(kLargePage - 1);
    const std::uintptr_t last = (begin + size) & ~(kLargePage - 1);
    // Only advice: where the system declines, the memory stays as it was.
    if (last > first) ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#endif
}

}  // namespace rtl
