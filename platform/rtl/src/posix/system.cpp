#include "rtl/system.h"

#include <sys/stat.h>

#include <cstdlib>

#include "../native_path.h"

namespace rtl {

bool FileExists(const std::string& path)
{
    struct stat info {};
    return ::stat(NativePath(path).c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

std::string EnvironmentVariable(const std::string& name)
{
    const char* value = std::getenv(name.c_str());
    return value ? value : "";
}

}  // namespace rtl
