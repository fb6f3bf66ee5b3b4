#pragma once

#include <windows.h>

namespace win32 {

inline constexpr UINT kDesignDpi = 96;

// A length from a form description (pixels at 96 DPI) at `dpi`.
inline int Scale(int length, UINT dpi)
{
    return MulDiv(length, static_cast<int>(dpi), static_cast<int>(kDesignDpi));
}

}  // namespace win32
