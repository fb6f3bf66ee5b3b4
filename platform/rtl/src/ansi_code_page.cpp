/*
 * Looks up a character's bytes in a per-character store, converting them on first request, and
 * returns a view into that store.
 */
#include "rtl/ansi_code_page.h"

namespace rtl {

std::string_view AnsiEncoder::Learn(char32_t codePoint)
{
    Bytes& bytes = codePoint < kDirect ? direct_[codePoint] : others_[codePoint];
    if (!bytes.known) {
        bytes = detail::EncodeInAnsiCodePage(codePoint);
        bytes.known = true;
    }
    return {bytes.data.data(), bytes.size};
}

}  // namespace rtl
