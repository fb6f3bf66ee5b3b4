#pragma once

#include <windows.h>

namespace win32 {

inline constexpr UINT kDesignDpi = 96;

// A length from a form description (pixels at 96 DPI) at `dpi`.
inline int Scale(int length, UINT dpi)
{
    return MulDiv(length, static_cast<int>(dpi), static_cast<int>(kDesignDpi));
}

// A font height from a form description at `dpi`, rounded toward zero: text
// grows faster than its font's height, and a font rounded up would make
// captions outgrow the bounds they sit in and touch their neighbours.
inline int ScaleFontHeight(int height, UINT dpi)
{
    return height * static_cast<int>(dpi) / static_cast<int>(kDesignDpi);
}

}  // namespace win32
