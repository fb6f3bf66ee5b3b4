/*
 * Mounts a tmpfs over a folder by commands run on the host, and unmounts it in the destructor only
 * if the mount command gave 0.
 */
#include "test_support/small_volume.h"
#include "wine_host.h"

namespace test_support {

SmallVolume::SmallVolume(std::string folder, std::size_t bytes) : folder_(std::move(folder))
{
    mounted_ = RunOnHost("/usr/bin/mount -t tmpfs -o size=" + std::to_string(bytes) + " tmpfs " +
                         ShellWord(HostPath(folder_))) == 0;
}

SmallVolume::~SmallVolume()
{
    // The option -l detaches the volume even while files on it are still open.
    if (mounted_) UndoOnHost("/usr/bin/umount -l " + ShellWord(HostPath(folder_)));
}

}  // namespace test_support
