/*
 * Identifies a file by device and inode number, so that two paths to one file, links included,
 * give the same pair; nullopt when stat fails.
 */
#include "rtl/file_identity.h"

#include <sys/stat.h>

#include "../native_path.h"

namespace rtl {

std::optional<FileIdentity> IdentityOf(const std::string& path)
{
    struct stat info {};
    if (::stat(NativePath(path).c_str(), &info) != 0) return std::nullopt;
    return FileIdentity{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

}  // namespace rtl
