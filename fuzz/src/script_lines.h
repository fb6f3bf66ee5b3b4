#pragma once
// What the oracle's checks of VBScript lines share: the value of a string
// expression as the table's cells hold it, the line a template gives, the
// script taken line by line, and the parts every script of a style holds.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "require.h"
#include "rtl/text_encoding.h"
#include "vbscript_line.h"

namespace fuzz {

// Reads string expressions written from cells in `encoding`: from ANSI
// cells one literal; from UTF-8 cells literals of the code page's bytes and
// a ChrW for each character the code page lacks, without needless pieces.
// The value comes out in the cells' encoding.
std::unique_ptr<StringPieces> CellPieces(rtl::TextEncoding encoding);

// Builds a line as the template gives it, in the form DecodeVbsLine writes.
class ExpectedLine {
public:
    explicit ExpectedLine(std::string& line) : line_(line) { line_.clear(); }

    ExpectedLine& Text(std::string_view text)
    {
        line_ += text;
        return *this;
    }
    ExpectedLine& String(std::string_view value)
    {
        line_ += '\0';
        line_ += value;
        line_ += '\0';
        return *this;
    }
    // The distinguished name as the bind path carries it: each slash gets a
    // backslash unless an odd run of backslashes already stands before it.
    ExpectedLine& BindPath(std::string_view name)
    {
        line_ += '\0';
        line_ += "LDAP://";
        for (std::size_t i = 0; i < name.size(); ++i) {
            std::size_t backslashes = 0;
            while (backslashes < i && name[i - 1 - backslashes] == '\\') ++backslashes;
            if (name[i] == '/' && backslashes % 2 == 0) line_ += '\\';
            line_ += name[i];
        }
        line_ += '\0';
        return *this;
    }

private:
    std::string& line_;
};

// Expects the next line of the script to be `expected`.
class ScriptLines {
public:
    ScriptLines(std::string_view script, StringPieces& pieces) : rest_(script), pieces_(pieces) {}

    std::string& Expected() { return expected_; }
    void Check()
    {
        Require(!rest_.empty(), "the constant line and eleven lines per user");
        const std::size_t end = rest_.find("\r\n");
        Require(end != std::string_view::npos, "every line ends in CR LF");
        const std::string_view line = rest_.substr(0, end);
        Require(line.find('\r') == std::string_view::npos && line.find('\n') == std::string_view::npos,
                "no line break inside a line");
        rest_.remove_prefix(end + 2);
        Require(DecodeVbsLine(line, pieces_, actual_), "every string literal is closed and every ChrW well-formed");
        Require(actual_ == expected_, "the template's text outside the strings, the row's cells inside them");
    }
    bool AtEnd() const { return rest_.empty(); }
    // The text up to and including `marker`, taken off the lines to check.
    std::string_view TakeThrough(std::string_view marker, const char* property)
    {
        const std::size_t at = rest_.find(marker);
        Require(at != std::string_view::npos, property);
        const std::string_view taken = rest_.substr(0, at + marker.size());
        rest_.remove_prefix(taken.size());
        return taken;
    }
    // What is left, all taken.
    std::string_view TakeRest() { return std::exchange(rest_, std::string_view()); }

private:
    std::string_view rest_;
    StringPieces& pieces_;
    std::string expected_;
    std::string actual_;
};

// A text of the converter's own (UTF-8) as a string of the script decodes
// for cells in `encoding`: UTF-8, or the code page's bytes for ANSI cells.
std::string InCellEncoding(std::string_view text, rtl::TextEncoding encoding);

// Requires `text` to be what it was the first time for this `part`.
void RequireUnchanging(std::optional<std::string>& part, std::string_view text, const char* property);

// The only-changes script's head, up to and including its ErrorText, and
// its tail, the rest: the same for every table, and for the way back.
void CheckOnlyChangesHead(ScriptLines& lines);
void CheckOnlyChangesTail(ScriptLines& lines);

}  // namespace fuzz
