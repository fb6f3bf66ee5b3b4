#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "script_builder.h"
#include "velmora/core/user_row.h"

namespace velmora {

// The lines a script style writes for each user, given as a template: text
// of the script's own, with the user's cells, its distinguished name in an
// ADsPath and its list line put in at their places. A line may depend on
// whether a cell is empty.
//
// A user whose cells can go into the script's string literals as they are
// (ScriptBuilder::InCodePage) is written from the template compiled into
// runs of fixed bytes with the cells between them, one copy for each: every
// line the user's empty and filled cells choose, all in one go. Compiling
// follows the ScriptBuilder's rule for such cells, a string is its bytes in
// quotes; any other user goes piece by piece through the ScriptBuilder.
class UserLines {
public:
    // Adds a line; the calls after it add its pieces, in the ScriptBuilder's
    // terms.
    UserLines& Line();
    UserLines& LineIfEmpty(int column);   // only when the cell of `column` is empty
    UserLines& LineIfFilled(int column);  // only when it has text
    UserLines& Text(std::string_view text);
    UserLines& BeginString();
    UserLines& Chars(std::string_view chars);
    UserLines& Cell(int column);
    UserLines& AdsPathName(int column);   // ScriptBuilder::DistinguishedName
    UserLines& ListLine();                // the user's line in the list, as a number
    UserLines& EndString();

    // Writes the user of list line `line`, whose cells are `cells`, cut from
    // `source` when that is not empty (see ScriptBuilder::InCodePage).
    void Write(ScriptBuilder& script, const RowCells& cells, std::string_view source, int line);

private:
    enum class When { kAlways, kCellEmpty, kCellFilled };
    enum class Kind { kText, kBeginString, kChars, kCell, kAdsPathName, kListLine, kEndString };
    struct Piece {
        Kind kind;
        std::string_view text;
        int column = 0;
    };
    struct TemplateLine {
        When when = When::kAlways;
        int column = 0;
        std::vector<Piece> pieces;
    };
    // Which cells of a row are empty, a bit for each column.
    using EmptyCells = std::uint16_t;
    // Compiled: fixed bytes (of `runs_`), then what is filled in after them:
    // kCell, kAdsPathName, kListLine, or kText for nothing (the last).
    struct Step {
        std::uint32_t runStart;
        std::uint32_t runSize;
        Kind fill;
        int column;
    };
    UserLines& AddLine(When when, int column);
    UserLines& Add(Piece piece);
    static bool Wanted(const TemplateLine& line, const RowCells& cells);
    // The steps for rows whose empty cells are `empty`, compiled on first use.
    const std::vector<Step>& Compiled(EmptyCells empty, const RowCells& cells);
    void WritePiecewise(ScriptBuilder& script, const RowCells& cells, int listLine) const;
    void WriteCompiled(ScriptBuilder& script, const RowCells& cells, int listLine);

    std::vector<TemplateLine> lines_;
    std::string runs_;
    std::vector<std::vector<Step>> compiled_;
    // For each set of empty cells: 1 + its index in compiled_, 0 until compiled.
    std::array<std::uint16_t, std::size_t{1} << kUserTableColumns> compiledFor_{};
};

}  // namespace velmora
