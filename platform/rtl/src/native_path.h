#pragma once

#include <string>

namespace rtl {

#ifdef _WIN32
// The UTF-16 form the W functions take.
std::wstring NativePath(const std::string& path);
#else
// Windows-form paths keep working here: a backslash separates folders.
std::string NativePath(const std::string& path);
#endif

}  // namespace rtl
