#pragma once

#include <cstddef>
#include <string>

namespace test_support {

// A small file system of its own (a tmpfs of `bytes`) mounted on an empty
// folder while the object lives, to run out of space on purpose. Mounting
// needs root; Mounted() says whether it worked. Under Wine the host mounts
// it (the tests run as root there).
class SmallVolume {
public:
    SmallVolume(std::string folder, std::size_t bytes);
    ~SmallVolume();
    SmallVolume(const SmallVolume&) = delete;
    SmallVolume& operator=(const SmallVolume&) = delete;

    bool Mounted() const { return mounted_; }

private:
    std::string folder_;
    bool mounted_ = false;
};

}  // namespace test_support
