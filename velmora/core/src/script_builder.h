#pragma once

#include <string>
#include <string_view>

#include "rtl/ansi_code_page.h"
#include "rtl/text_encoding.h"
#include "rtl/text_writer.h"
#include "rtl/unicode.h"
#include "velmora/core/user_row.h"

namespace velmora {

// In an ADsPath a "/" separates the server from the distinguished name, so
// every slash of the name that is not already escaped needs a backslash
// before it; a slash is escaped when an odd number of backslashes stand
// before it. Gives the name to `part` in parts and calls `backslash` where
// one goes between them.
template <class Part, class Backslash>
void CutForAdsPath(std::string_view name, Part&& part, Backslash&& backslash)
{
    std::size_t done = 0;
    // Most names hold no slash at all.
    if (name.find('/') != std::string_view::npos) {
        std::size_t backslashes = 0;
        for (std::size_t i = 0; i < name.size(); ++i) {
            if (name[i] == '/' && backslashes % 2 == 0) {
                part(name.substr(done, i - done));
                backslash();
                done = i;
            }
            backslashes = name[i] == '\\' ? backslashes + 1 : 0;
        }
    }
    part(name.substr(done));
}

// Writes each line straight into the writer's buffer, piece by piece. Cell
// values go into VBScript string expressions: the literal pieces in quotes
// with every quote doubled, and each character that the ANSI code page
// lacks as ChrW of its UTF-16 code unit, joined by " & ".
class ScriptBuilder {
public:
    ScriptBuilder(rtl::TextWriter& writer, rtl::TextEncoding cellEncoding)
        : writer_(writer), utf8Cells_(cellEncoding == rtl::TextEncoding::kUtf8)
    {
    }

    // Script text outside any string.
    ScriptBuilder& Text(std::string_view text)
    {
        writer_.Write(text);
        return *this;
    }

    // The cells of a user's row as they can go into the script's string
    // literals as they are: in the script's code page, each character a
    // single byte there, and without a quote. Null when a cell has no such
    // form; its user is then written piece by piece. The cells stay valid
    // until the next call. `source`, when not empty, is the text they are all
    // cut from: when it holds no quote, neither does a cell (one search of a
    // list's line instead of one a cell).
    const RowCells* InCodePage(const RowCells& cells, std::string_view source);

    ScriptBuilder& BeginString()
    {
        string_ = StringState::kNothingYet;
        return *this;
    }
    // Text of the script's own inside the string; it holds no quotes.
    ScriptBuilder& Chars(std::string_view chars)
    {
        LiteralPiece(chars);
        return *this;
    }
    // A cell's text inside the string.
    ScriptBuilder& Value(std::string_view value)
    {
        if (!utf8Cells_) {
            Quoted(value);  // ANSI cells are already in the script's code page
            return *this;
        }
        return Message(value);
    }
    // A text of the converter's own, in UTF-8, inside the string.
    ScriptBuilder& Message(std::string_view value)
    {
        while (!value.empty()) {
            const std::size_t ascii = rtl::unicode::AsciiPrefix(value);
            Quoted(value.substr(0, ascii));
            value.remove_prefix(ascii);
            if (value.empty()) break;
            const auto [codePoint, length] = NextCharacter(value);
            if (const std::string_view bytes = ansi_.Encode(codePoint); !bytes.empty())
                LiteralPiece(bytes);
            else
                CharacterCode(codePoint);
            value.remove_prefix(length);
        }
        return *this;
    }
    // A distinguished name inside the string, as an ADsPath needs it (see
    // CutForAdsPath).
    ScriptBuilder& DistinguishedName(std::string_view name)
    {
        CutForAdsPath(name, [this](std::string_view part) { Value(part); }, [this] { Chars("\\"); });
        return *this;
    }
    ScriptBuilder& EndString()
    {
        if (string_ == StringState::kNothingYet) writer_.Write("\"\"");
        if (string_ == StringState::kInLiteral) writer_.Write("\"");
        string_ = StringState::kOutside;
        return *this;
    }
    void EndLine() { writer_.WriteLine({}); }

    // Script text written straight into the writer's buffer: see
    // rtl::TextWriter::Room.
    char* Room(std::size_t size) { return writer_.Room(size); }
    void Wrote(std::size_t size) { writer_.Wrote(size); }

private:
    enum class StringState { kOutside, kNothingYet, kInLiteral, kAfterCode };

    // The import lets only valid UTF-8 in; anything else would be shown as
    // the replacement character.
    static rtl::unicode::Utf8Char NextCharacter(std::string_view text)
    {
        const rtl::unicode::Utf8Char character = rtl::unicode::DecodeUtf8(text);
        if (character.length == 0) return {rtl::unicode::kReplacement, 1};
        return character;
    }

    // Bytes inside the quotes of a literal, opening one where needed.
    void LiteralPiece(std::string_view bytes)
    {
        if (bytes.empty()) return;
        if (string_ == StringState::kNothingYet) writer_.Write("\"");
        if (string_ == StringState::kAfterCode) writer_.Write(" & \"");
        string_ = StringState::kInLiteral;
        writer_.Write(bytes);
    }
    // A literal piece with every quote doubled.
    void Quoted(std::string_view value)
    {
        for (std::size_t quote; (quote = value.find('"')) != std::string_view::npos;) {
            LiteralPiece(value.substr(0, quote + 1));
            writer_.Write("\"");
            value.remove_prefix(quote + 1);
        }
        LiteralPiece(value);
    }
    void CharacterCode(char32_t codePoint)
    {
        const rtl::unicode::Utf16Units utf16 = rtl::unicode::ToUtf16(codePoint);
        for (std::size_t i = 0; i < utf16.count; ++i) {
            if (string_ == StringState::kInLiteral) writer_.Write("\" & ");
            if (string_ == StringState::kAfterCode) writer_.Write(" & ");
            string_ = StringState::kAfterCode;
            writer_.Write("ChrW(");
            writer_.Write(std::to_string(static_cast<unsigned>(utf16.units[i])));
            writer_.Write(")");
        }
    }

    // One UTF-8 cell as InCodePage(cells) describes, looking for a quote in
    // it when `quotes`; false when it has no such form.
    bool Utf8CellInCodePage(std::string_view cell, bool quotes, std::string_view& inCodePage);

    rtl::TextWriter& writer_;
    const bool utf8Cells_;  // else the cells are ANSI already
    rtl::AnsiEncoder ansi_;
    RowCells inCodePage_;
    std::string recoded_;  // the last row's UTF-8 cells in the code page, in its first recodedSize_ bytes
    std::size_t recodedSize_ = 0;
    StringState string_ = StringState::kOutside;
};

}  // namespace velmora
