#include "vbscript_line.h"

namespace fuzz {

std::optional<VbsLine> LexVbsLine(std::string_view line)
{
    VbsLine lexed;
    std::string* piece = &lexed.outside.emplace_back();
    bool inLiteral = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] != '"') {
            *piece += line[i];
        } else if (!inLiteral) {
            inLiteral = true;
            piece = &lexed.literals.emplace_back();
        } else if (i + 1 < line.size() && line[i + 1] == '"') {
            *piece += '"';
            ++i;
        } else {
            inLiteral = false;
            piece = &lexed.outside.emplace_back();
        }
    }
    if (inLiteral) return std::nullopt;
    return lexed;
}

}  // namespace fuzz
