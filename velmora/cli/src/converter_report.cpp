/*
 * Builds the German notes on a list's rows as text for standard error. RowsReport runs each kind
 * of finding in the script's summary through a RowReport of its own, which names the first lines
 * and counts the rest, then joins the texts in a fixed order. A kind without findings adds
 * nothing, so a summary without any gives an empty string.
 */
#include "converter_report.h"

#include <span>
#include <string_view>

#include "velmora/core/directory_limits.h"
#include "velmora/core/user_identity.h"

namespace velmora {

namespace {

// Names the list lines it is given, the first few of them, then how many
// more there are: "und 1 `oneMore`" or "und N `moreThanOne`".
class RowReport {
public:
    // Only views are kept, so both wordings must outlive the object; the callers here pass
    // literals.
    RowReport(std::string_view oneMore, std::string_view moreThanOne) : oneMore_(oneMore), moreThanOne_(moreThanOne) {}

    void Add(int line, std::string_view what)
    {
        // The count goes on past the limit because Text() takes the rest from it: of 21 lines
        // added 20 are named and `more` is 1, of 25 it is 5.
        if (named_++ < kNamedAtMost) text_ += "Zeile " + std::to_string(line) + ": " + std::string(what) + "\n";
    }
    std::string Text() const
    {
        const int more = named_ - kNamedAtMost;
        if (more <= 0) return text_;
        return text_ + "und " + std::to_string(more) + " " + std::string(more == 1 ? oneMore_ : moreThanOne_) + "\n";
    }

private:
    static constexpr int kNamedAtMost = 20;
    std::string_view oneMore_;
    std::string_view moreThanOne_;
    std::string text_;
    int named_ = 0;
};

}  // namespace

std::string EndedEarlyNote(std::size_t endMarkLine)
{
    if (endMarkLine == 0) return {};
    return "Zeile " + std::to_string(endMarkLine) + ": Strg+Z beendet die Liste, was danach steht, wird nicht gelesen\n";
}

std::string RowsReport(const ScriptSummary& summary)
{
    RowReport blank("weitere leere Zeile, übersprungen", "weitere leere Zeilen, übersprungen");
    for (const int line : summary.blankLinesLeftOut) blank.Add(line, "leer, übersprungen");
    RowReport withoutDn("weitere Zeile ohne DN", "weitere Zeilen ohne DN");
    for (const int line : summary.linesWithoutDn) withoutDn.Add(line, "kein DN");
    RowReport withoutName("weitere Zeile ohne Namen", "weitere Zeilen ohne Namen");
    for (const int line : summary.linesWithoutName) withoutName.Add(line, "kein Name");
    RowReport tooLong("weiterer zu langer Wert", "weitere zu lange Werte");
    // Counts values, not lines: a row with two values too long takes two of the twenty places.
    for (const ValueTooLong& value : summary.valuesTooLong) tooLong.Add(value.line, TooLongText(value));
    RowReport repeated("weitere Zeile mit einem Benutzer einer früheren Zeile",
                       "weitere Zeilen mit einem Benutzer einer früheren Zeile");
    // SameUserText takes a span of lines; here that is the one earlier line, viewed in place in
    // `user`.
    for (const RepeatedUser& user : summary.repeatedUsers)
        repeated.Add(user.line, SameUserText(std::span<const int>(&user.firstLine, 1)));
    return blank.Text() + withoutDn.Text() + withoutName.Text() + tooLong.Text() + repeated.Text();
}

}  // namespace velmora
