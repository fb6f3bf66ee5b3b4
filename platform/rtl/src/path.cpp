/*
 * Cuts a path after its last separator of either kind: "a\b/c.txt" gives "a\b/", a bare name gives
 * "".
 */
#include "rtl/path.h"

namespace rtl {

std::string FolderPart(const std::string& path)
{
    const std::size_t separator = path.find_last_of("\\/");
    return separator == std::string::npos ? std::string() : path.substr(0, separator + 1);
}

}  // namespace rtl
