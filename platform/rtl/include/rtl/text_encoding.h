#pragma once

namespace rtl {

// What the bytes of a text are once its file was read.
enum class TextEncoding {
    kAnsi,  // 8-bit text in the system's ANSI code page, as the file held it
    kUtf8,
};

}  // namespace rtl
