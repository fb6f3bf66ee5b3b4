#pragma once

#include <string>
#include <string_view>

namespace fuzz {

// Receives the pieces of one VBScript string expression, in order, and
// appends the expression's value to the decoded line.
class StringPieces {
public:
    virtual ~StringPieces() = default;
    virtual void Begin(std::string& decoded) = 0;
    virtual void Literal(std::string_view bytes) = 0;  // doubled quotes already undone
    virtual void Code(unsigned unit) = 0;               // ChrW(unit)
    virtual void End() = 0;
};

// Reads `line` as VBScript does and writes into `decoded` the text outside
// its string expressions (literals and ChrW joined by " & ") as it stands,
// and each expression as a NUL, its value and a NUL; no value holds a NUL.
// False when a literal is left open or a ChrW is malformed.
bool DecodeVbsLine(std::string_view line, StringPieces& pieces, std::string& decoded);

}  // namespace fuzz
