#include <gtest/gtest.h>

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
    if (!mounted_) return;
    try {
        if (const int status = RunOnHost("/usr/bin/umount -l " + ShellWord(HostPath(folder_))); status != 0)
            ADD_FAILURE() << "umount failed with " << status << " on " << folder_;
    } catch (const std::exception& error) {
        ADD_FAILURE() << error.what();
    }
}

}  // namespace test_support
