#include "vbscript_line.h"

#include <cctype>

namespace fuzz {

namespace {

constexpr std::string_view kJoin = " & ";
constexpr std::string_view kChrW = "ChrW(";

bool StartsPiece(std::string_view rest)
{
    return rest.starts_with('"') || rest.starts_with(kChrW);
}

// Takes one piece off the front of `rest`; nothing when it is malformed.
std::optional<VbsPiece> TakePiece(std::string_view& rest)
{
    VbsPiece piece;
    if (rest.starts_with(kChrW)) {
        rest.remove_prefix(kChrW.size());
        std::size_t digits = 0;
        while (digits < rest.size() && std::isdigit(static_cast<unsigned char>(rest[digits]))) ++digits;
        if (digits == 0 || digits > 5 || digits == rest.size() || rest[digits] != ')') return std::nullopt;
        piece.isCode = true;
        piece.code = static_cast<unsigned>(std::stoul(std::string(rest.substr(0, digits))));
        rest.remove_prefix(digits + 1);
        return piece;
    }
    rest.remove_prefix(1);  // the opening quote
    for (;;) {
        const std::size_t quote = rest.find('"');
        if (quote == std::string_view::npos) return std::nullopt;
        piece.literal += rest.substr(0, quote);
        rest.remove_prefix(quote + 1);
        if (!rest.starts_with('"')) return piece;
        piece.literal += '"';
        rest.remove_prefix(1);
    }
}

}  // namespace

std::optional<VbsLine> LexVbsLine(std::string_view line)
{
    VbsLine lexed;
    lexed.outside.emplace_back();
    while (!line.empty()) {
        if (!StartsPiece(line)) {
            lexed.outside.back() += line.front();
            line.remove_prefix(1);
            continue;
        }
        VbsString& string = lexed.strings.emplace_back();
        for (;;) {
            std::optional<VbsPiece> piece = TakePiece(line);
            if (!piece) return std::nullopt;
            string.push_back(std::move(*piece));
            if (!line.starts_with(kJoin) || !StartsPiece(line.substr(kJoin.size()))) break;
            line.remove_prefix(kJoin.size());
        }
        lexed.outside.emplace_back();
    }
    return lexed;
}

}  // namespace fuzz
