/*
 * Makes a file unwritable while the object lives. Root is not bound by permission bits, so for
 * root the file gets the immutable flag; for other users mode 0444 is enough. The destructor uses
 * immutable_ to undo the same kind of protection.
 */
#include "test_support/write_protection.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <stdexcept>

namespace test_support {

namespace {
bool SetImmutable(const std::string& path, bool on)
{
    // Opening for reading is enough to change the flags, and it still works on an immutable file,
    // which the destructor has to open again.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        // The flags are set as a whole, so the ones just read are kept and only this bit changes.
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
}
}  // namespace

WriteProtection::WriteProtection(std::string path) : path_(std::move(path))
{
    if (::geteuid() == 0) {
        immutable_ = SetImmutable(path_, true);
        if (!immutable_) throw std::runtime_error("cannot make " + path_ + " immutable");
    } else if (::chmod(path_.c_str(), 0444) != 0) {
        throw std::runtime_error("cannot make " + path_ + " read-only");
    }
}

WriteProtection::~WriteProtection()
{
    if (immutable_)
        SetImmutable(path_, false);
    else
        ::chmod(path_.c_str(), 0644);
}

}  // namespace test_support
