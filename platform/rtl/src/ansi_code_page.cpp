#include "rtl/ansi_code_page.h"

namespace rtl {

std::string_view AnsiEncoder::Encode(char32_t codePoint)
{
    auto known = known_.find(codePoint);
    if (known == known_.end()) known = known_.emplace(codePoint, detail::EncodeInAnsiCodePage(codePoint)).first;
    return {known->second.data.data(), known->second.size};
}

}  // namespace rtl
