#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "script_builder.h"
#include "velmora/core/user_row.h"

namespace velmora {

// The lines a VBScript style writes for each user, from the template its
// script file holds (see FromTemplate): text of the script's own, with the
// user's cells, its distinguished name in an ADsPath and its list line put in
// at their places. A line may depend on whether a cell is empty.
//
// A style's lines are compiled for every set of empty cells once, when they
// are made, into runs of fixed bytes with a cell or the list line after each:
// every line the user's empty and filled cells choose, all in one go. The
// runs hold the quotes of the string literals as the ScriptBuilder writes
// them around cells that can go in as they are (ScriptBuilder::InCodePage).
// A user with such cells is copied into the writer's buffer, run by run and
// cell by cell; any other user takes the same steps through the
// ScriptBuilder, which writes its cells (a quote doubled, ChrW) and opens
// and closes their literals itself.
class UserLines {
public:
    // The lines of a template, each as the script file holds it (views that
    // must outlive the UserLines): VBScript with placeholders in braces for
    // the list's columns, named as its header names them ({Name}, {Vorname},
    // {Titel}, {Abteilung}, {Telefon}, {Mobil}, {Fax}, {DN}) inside string
    // literals, {DN im ADsPath} for the distinguished name in a bind path
    // there, and {Zeile} for the list line outside them. A line that ends in
    // "' @@NUR WENN {Spalte} LEER@@" (or "NICHT LEER@@") is written only when
    // that cell is empty (has text). Throws std::logic_error for anything
    // else in braces, and for a literal with a placeholder and a quote.
    static UserLines FromTemplate(std::span<const std::string_view> lines);

    // Writes the user of list line `line`, whose cells are `cells`, cut from
    // `source` when that is not empty (see ScriptBuilder::InCodePage).
    void Write(ScriptBuilder& script, const RowCells& cells, std::string_view source, int line) const;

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
    // The steps for rows of one set of empty cells, and what bounds the bytes
    // they write: their runs, each cell as often as it is put in (a name in a
    // bind path twice, for the backslashes it may gain), and the list lines.
    struct Compiled {
        std::vector<Step> steps;
        std::size_t runBytes = 0;
        std::array<std::uint8_t, kUserTableColumns> cellTimes{};
        std::size_t mostCellTimes = 0;  // of any cell
        std::size_t listLines = 0;
    };

    UserLines() = default;
    void ParseLine(std::string_view line);
    static bool Wanted(const TemplateLine& line, EmptyCells empty);
    void CompileAll();
    Compiled CompileFor(EmptyCells empty);
    // Writes the steps of `compiled` to `out` (BufferOut or BuilderOut).
    template <class Out>
    void WriteSteps(const Compiled& compiled, const RowCells& cells, int listLine, Out& out) const;

    std::vector<TemplateLine> lines_;
    std::string runs_;
    std::vector<Compiled> compiled_;
    // For each set of empty cells, its index in compiled_.
    static constexpr std::size_t kEmptySets = std::size_t{1} << kUserTableColumns;
    std::array<std::uint16_t, kEmptySets> compiledFor_{};
};

}  // namespace velmora
