/*
 * Mounts a tmpfs of the given size over a folder while the object lives; a failed mount does not
 * throw but is kept in mounted_.
 */
#include "test_support/small_volume.h"

#include <sys/mount.h>

namespace test_support {

SmallVolume::SmallVolume(std::string folder, std::size_t bytes) : folder_(std::move(folder))
{
    const std::string options = "size=" + std::to_string(bytes);
    mounted_ = ::mount("tmpfs", folder_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0;
}

SmallVolume::~SmallVolume()
{
    // MNT_DETACH unhooks the volume at once, even while a file on it is open.
    if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
}

}  // namespace test_support
