/*
 * Turns a UTF-8 path into the UTF-16 that Windows calls take.
 */
#include "../native_path.h"

#include "rtl/wide_text.h"

namespace rtl {

std::wstring NativePath(const std::string& path)
{
    return Utf8ToWide(path);
}

}  // namespace rtl
