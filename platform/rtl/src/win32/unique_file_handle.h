#pragma once

#include <windows.h>

#include <memory>

namespace rtl {

struct FileHandleCloser {
    void operator()(HANDLE handle) const noexcept { CloseHandle(handle); }
};

// A handle from CreateFileW, closed when it goes; null for a failed open.
using UniqueFileHandle = std::unique_ptr<void, FileHandleCloser>;

inline UniqueFileHandle AdoptFileHandle(HANDLE handle)
{
    return UniqueFileHandle(handle == INVALID_HANDLE_VALUE ? nullptr : handle);
}

}  // namespace rtl
