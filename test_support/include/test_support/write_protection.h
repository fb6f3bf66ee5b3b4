#pragma once

#include <string>

namespace test_support {

// Makes a file unchangeable for this process while the object lives (a
// folder: no file can be made in it or taken out, while the files in it can
// still be changed): the immutable attribute when the process may set it
// (root ignores permission bits), read-only permissions otherwise. Under
// Wine, always the immutable attribute, set through the host (the tests run
// as root there).
class WriteProtection {
public:
    explicit WriteProtection(std::string path);
    ~WriteProtection();
    WriteProtection(const WriteProtection&) = delete;
    WriteProtection& operator=(const WriteProtection&) = delete;

private:
    std::string path_;
    bool immutable_ = false;
};

}  // namespace test_support
