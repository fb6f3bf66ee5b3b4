#include "test_support/read_only_file.h"

#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

#include <stdexcept>

namespace test_support {

namespace {
constexpr uid_t kNobody = 65534;
}  // namespace

ReadOnlyFile::ReadOnlyFile(std::string path) : path_(std::move(path))
{
    if (::chmod(path_.c_str(), 0444) != 0) throw std::runtime_error("cannot make " + path_ + " read-only");
    if (::geteuid() == 0) {
        // setfsuid answers the value before the call, so a second call tells
        // whether the first one took.
        ::setfsuid(kNobody);
        asNobody_ = static_cast<uid_t>(::setfsuid(kNobody)) == kNobody;
        if (!asNobody_) throw std::runtime_error("cannot check file access as nobody");
    }
}

ReadOnlyFile::~ReadOnlyFile()
{
    if (asNobody_) ::setfsuid(0);
    ::chmod(path_.c_str(), 0644);
}

}  // namespace test_support
