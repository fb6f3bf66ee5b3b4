#include "vbscript_line.h"

#include <algorithm>
#include <cctype>

namespace fuzz {

namespace {

constexpr std::string_view kJoin = " & ";
constexpr std::string_view kChrW = "ChrW(";

bool StartsPiece(std::string_view rest)
{
    return rest.starts_with('"') || rest.starts_with(kChrW);
}

// Takes one piece off the front of `rest` and hands it on; false when it is
// malformed. `literal` is room for a literal's bytes.
bool TakePiece(std::string_view& rest, StringPieces& pieces, std::string& literal)
{
    if (rest.starts_with(kChrW)) {
        rest.remove_prefix(kChrW.size());
        std::size_t digits = 0;
        unsigned unit = 0;
        for (; digits < rest.size() && std::isdigit(static_cast<unsigned char>(rest[digits])); ++digits)
            unit = unit * 10 + static_cast<unsigned>(rest[digits] - '0');
        if (digits == 0 || digits > 5 || digits == rest.size() || rest[digits] != ')') return false;
        pieces.Code(unit);
        rest.remove_prefix(digits + 1);
        return true;
    }
    // A literal ends at a quote that is not doubled; its doubled quotes
    // stand for one each.
    rest.remove_prefix(1);
    literal.clear();
    for (;;) {
        const std::size_t quote = rest.find('"');
        if (quote == std::string_view::npos) return false;
        const bool doubled = quote + 1 < rest.size() && rest[quote + 1] == '"';
        literal += rest.substr(0, doubled ? quote + 1 : quote);
        rest.remove_prefix(quote + (doubled ? 2 : 1));
        if (doubled) continue;
        pieces.Literal(literal);
        return true;
    }
}

}  // namespace

bool DecodeVbsLine(std::string_view line, StringPieces& pieces, std::string& decoded)
{
    thread_local std::string literal;  // kept, so that its room is reused
    decoded.clear();
    while (!line.empty()) {
        if (!StartsPiece(line)) {
            // Up to the next quote or ChrW, whichever comes first.
            const std::size_t next = std::min({line.find('"', 1), line.find(kChrW, 1), line.size()});
            decoded += line.substr(0, next);
            line.remove_prefix(next);
            continue;
        }
        decoded += '\0';
        pieces.Begin(decoded);
        for (;;) {
            if (!TakePiece(line, pieces, literal)) return false;
            if (!line.starts_with(kJoin) || !StartsPiece(line.substr(kJoin.size()))) break;
            line.remove_prefix(kJoin.size());
        }
        pieces.End();
        decoded += '\0';
    }
    return true;
}

}  // namespace fuzz
