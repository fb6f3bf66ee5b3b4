// Under Wine, as on Linux, root ignores the read-only attribute; the
// immutable attribute, set by the host's chattr, makes even root's writes
// fail with "access denied".
#include <stdexcept>
#include <string>

#include "test_support/write_protection.h"
#include "wine_host.h"

namespace test_support {

namespace {

// Nothing is written into the folder under test, neither to set the
// attribute nor to learn that it is set: a probe file made there could
// itself become undeletable.
std::string ChattrCommand(const std::string& path, const char* change)
{
    return std::string("/usr/bin/chattr ") + change + " " + ShellWord(HostPath(path));
}

}  // namespace

WriteProtection::WriteProtection(std::string path) : path_(std::move(path)), immutable_(true)
{
    if (const int status = RunOnHost(ChattrCommand(path_, "+i")); status != 0)
        throw std::runtime_error("chattr +i failed with " + std::to_string(status) + " on " + path_);
}

WriteProtection::~WriteProtection()
{
    UndoOnHost(ChattrCommand(path_, "-i"));
}

}  // namespace test_support
