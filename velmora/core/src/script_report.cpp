#include "velmora/core/script_report.h"

#include <limits>
#include <vector>

#include "counted_rows.h"

namespace velmora {

namespace {

// The rows of repeated users as far as the script gets: up to `stopLine` it
// changes each user in every line (the user's line before the stop counts
// only if another one is before it too); from there on it reaches none.
struct RepeatedRows {
    std::size_t changed = 0;
    std::size_t notReached = 0;
};

RepeatedRows RepeatedRowsUpTo(const std::vector<std::vector<int>>& sameUserLines, int stopLine)
{
    RepeatedRows rows;
    for (const std::vector<int>& lines : sameUserLines) {
        std::size_t before = 0;
        for (const int line : lines) before += line < stopLine;
        if (before > 1) rows.changed += before;
        rows.notReached += lines.size() - before;
    }
    return rows;
}

}  // namespace

std::string ScriptWrittenText(const std::string& scriptPath, int users)
{
    return "Skript geschrieben: " + scriptPath + " (" + std::to_string(users) + " Benutzer)";
}

ScriptReport WindowScriptReport(const std::string& scriptPath, ScriptStyle style, const ScriptSummary& summary)
{
    ScriptReport report{ScriptWrittenText(scriptPath, summary.users)};
    const ScriptStyleTraits& traits = TraitsOf(style);
    const std::vector<int> refused = summary.RefusedLines();
    if (!refused.empty()) {
        // A script that carries on reports each of them and changes the
        // other users; the window's VBScript ends at the first.
        if (!traits.stopsAtFirstError)
            report.text += "\n\nDas Verzeichnis würde " + CountedRows(refused.size()) +
                           " ablehnen (in der Tabelle markiert). Das Skript meldet sie und ändert diese "
                           "Benutzer nicht, die anderen schon.";
        else
            report.text += "\n\nDas Verzeichnis wird " + CountedRows(refused.size()) +
                           " ablehnen (in der Tabelle markiert). Das Skript hält " +
                           (refused.size() == 1 ? "dort" : "bei der ersten") + " an, Zeile " +
                           std::to_string(refused.front()) + "; die Benutzer ab dort bleiben unverändert.";
        report.warns = true;
    }
    const bool stops = traits.stopsAtFirstError && !refused.empty();
    const int stopLine = stops ? refused.front() : std::numeric_limits<int>::max();
    const RepeatedRows repeated = RepeatedRowsUpTo(summary.SameUserLines(), stopLine);
    if (repeated.changed > 0) {
        // With some of the repeats behind the stop, these are only the lines before it.
        const bool cutShort = repeated.notReached > 0;
        report.text += "\n\n" + CountedRows(repeated.changed) +
                       (cutShort ? " vor Zeile " + std::to_string(stopLine) : std::string()) +
                       " nennen denselben Benutzer wie eine andere (in der Tabelle markiert). " +
                       (traits.refusesRepeatedUsers
                            ? "Das Skript meldet sie und ändert diese Benutzer nicht."
                            : std::string("Das Skript ändert jeden dieser Benutzer in jeder seiner Zeilen") +
                                  (cutShort ? " davor" : "") + "; es bleiben die Werte der letzten.");
        report.warns = true;
    }
    if (repeated.notReached > 0) {
        report.text += "\n\n" + CountedRows(repeated.notReached) + " ab Zeile " + std::to_string(stopLine) +
                       (repeated.notReached == 1 ? " nennt" : " nennen") +
                       " denselben Benutzer wie eine andere (in der Tabelle markiert); das Skript erreicht sie nicht.";
        report.warns = true;
    }
    if (const std::size_t blank = summary.blankLinesLeftOut.size(); blank > 0)
        report.text += "\n\n" + std::to_string(blank) + (blank == 1 ? " leere Zeile lässt" : " leere Zeilen lässt") +
                       " das Skript aus.";
    return report;
}

}  // namespace velmora
