#include <windows.h>

#include "rtl/wide_text.h"
#include "test_support/small_volume.h"
#include "wine_host.h"

namespace test_support {

namespace {

unsigned long long VolumeSize(const std::string& folder)
{
    ULARGE_INTEGER total{};
    if (!GetDiskFreeSpaceExW(rtl::Utf8ToWide(folder).c_str(), nullptr, &total, nullptr)) return 0;
    return total.QuadPart;
}

}  // namespace

SmallVolume::SmallVolume(std::string folder, std::size_t bytes) : folder_(std::move(folder))
{
    const unsigned long long hostSize = VolumeSize(folder_);
    RunOnHost(L"/usr/bin/mount -t tmpfs -o size=" + std::to_wstring(bytes) + L" tmpfs \"" + HostPath(folder_) + L"\"");
    mounted_ = WaitFor([&] { return VolumeSize(folder_) != hostSize; });
}

SmallVolume::~SmallVolume()
{
    if (!mounted_) return;
    const unsigned long long mountedSize = VolumeSize(folder_);
    RunOnHost(L"/usr/bin/umount -l \"" + HostPath(folder_) + L"\"");
    WaitFor([&] { return VolumeSize(folder_) != mountedSize; });
}

}  // namespace test_support
