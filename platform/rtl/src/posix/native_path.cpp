/*
 * Turns backslashes into slashes, so that Windows-style paths work in POSIX calls.
 */
#include "../native_path.h"

#include <algorithm>

namespace rtl {

std::string NativePath(const std::string& path)
{
    std::string native = path;
    std::replace(native.begin(), native.end(), '\\', '/');
    return native;
}

}  // namespace rtl
