/*
 * Writes UTF-8 bytes unchanged to a stream and flushes it at once.
 */
#include "rtl/console.h"

namespace rtl {

void WriteOutput(std::FILE* stream, std::string_view utf8)
{
    std::fwrite(utf8.data(), 1, utf8.size(), stream);
    std::fflush(stream);
}

}  // namespace rtl
