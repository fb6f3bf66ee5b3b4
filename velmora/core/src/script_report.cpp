#include "velmora/core/script_report.h"

#include <vector>

#include "counted_rows.h"

namespace velmora {

std::string ScriptWrittenText(const std::string& scriptPath, int users)
{
    return "Skript geschrieben: " + scriptPath + " (" + std::to_string(users) + " Benutzer)";
}

ScriptReport WindowScriptReport(const std::string& scriptPath, ScriptStyle style, const ScriptSummary& summary)
{
    ScriptReport report{ScriptWrittenText(scriptPath, summary.users)};
    const ScriptStyleTraits& traits = TraitsOf(style);
    if (const std::vector<int> refused = summary.RefusedLines(); !refused.empty()) {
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
    std::size_t sameUserRows = 0;
    for (const std::vector<int>& lines : summary.SameUserLines()) sameUserRows += lines.size();
    if (sameUserRows > 0) {
        report.text += "\n\n" + CountedRows(sameUserRows) +
                       " nennen denselben Benutzer wie eine andere (in der Tabelle markiert). " +
                       (traits.refusesRepeatedUsers
                            ? "Das Skript meldet sie und ändert diese Benutzer nicht."
                            : "Das Skript ändert jeden dieser Benutzer in jeder seiner Zeilen; es bleiben die Werte der letzten.");
        report.warns = true;
    }
    if (const std::size_t blank = summary.blankLinesLeftOut.size(); blank > 0)
        report.text += "\n\n" + std::to_string(blank) + (blank == 1 ? " leere Zeile lässt" : " leere Zeilen lässt") +
                       " das Skript aus.";
    return report;
}

}  // namespace velmora
