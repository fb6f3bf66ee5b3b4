#include "rtl/file_identity.h"

#include <windows.h>

#include "../native_path.h"
#include "unique_file_handle.h"

namespace rtl {

std::optional<FileIdentity> IdentityOf(const std::string& path)
{
    // No access asked for, so a file held open by others, or one that may
    // only be read, still answers; backup semantics let folders answer too.
    const UniqueFileHandle file = AdoptFileHandle(CreateFileW(NativePath(path).c_str(), 0,
                                                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                                              nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    BY_HANDLE_FILE_INFORMATION info{};
    if (!file || !GetFileInformationByHandle(file.get(), &info)) return std::nullopt;
    return FileIdentity{info.dwVolumeSerialNumber,
                        (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow};
}

}  // namespace rtl
