#include "velmora/converter.h"

#include <new>
#include <optional>
#include <utility>
#include <vector>

#include "rtl/error.h"
#include "rtl/file_identity.h"
#include "rtl/system.h"
#include "rtl/texts.h"
#include "velmora/default_paths.h"
#include "velmora/update_script_writer.h"
#include "velmora/user_list_guard.h"
#include "velmora/user_list_import.h"
#include "velmora/user_table.h"

namespace velmora {

namespace {

// The default paths are the window's own, named once in default_paths.h.
const std::string kUsage = std::string(
    "Aufruf: velmora-cli [--weiter-bei-fehlern] [BENUTZERLISTE [SKRIPT]]\n"
    "\n"
    "Liest die Benutzerliste (Semikolon-getrennt, erste Zeile mit den\n"
    "Spaltenüberschriften) und schreibt daraus das VBScript, das die Benutzer\n"
    "im Active Directory aktualisiert. Ohne Angabe gelten die Pfade des\n"
    "Programmfensters: ") + kDefaultUserListPath + " und " + kDefaultScriptPath + ".\n"
    "\n"
    "  --weiter-bei-fehlern  Für geplante Aufgaben: das Skript ändert an einem\n"
    "                        Benutzer, der sich nicht aktualisieren lässt, nichts,\n"
    "                        meldet ihn mit seiner Zeile in der Benutzerliste und\n"
    "                        macht mit dem nächsten weiter. Zuletzt zählt es die\n"
    "                        Ergebnisse; es endet mit 0, wenn jeder Benutzer\n"
    "                        aktualisiert wurde, sonst mit 1.\n"
    "\n"
    "Rückgabewerte:\n"
    "  0  Skript geschrieben\n"
    "  1  Fehler beim Lesen der Benutzerliste oder beim Schreiben des Skripts,\n"
    "     oder die Benutzerliste enthält keine Benutzer\n"
    "  2  Benutzerliste nicht gefunden, Skript und Benutzerliste sind dieselbe\n"
    "     Datei, oder falscher Aufruf\n";

ConverterResult Failure(int exitCode, const std::string& message)
{
    return {exitCode, {}, message + "\n"};
}

// Why the script may not go to `script`: it would replace the user list.
std::optional<std::string> ScriptOverUserList(const std::string& userList, const std::string& script)
{
    try {
        RefuseScriptOverUserList(script, {rtl::IdentityOf(userList)});
    } catch (const rtl::Error& refusal) {
        return refusal.what();
    }
    return std::nullopt;
}

bool HasUsers(const UserTable& table)
{
    return table.RowCount() > 1;
}

// The window's import, except that a list without a user row (empty, only
// Ctrl+Z, or a header alone) is refused. The table starts with a header row
// alone, so that such a list leaves no row below it either.
void ImportUsers(const std::string& path, UserTable& table)
{
    table.SetRowCount(1);
    // A list that cannot be read, is no text or breaks its encoding fails here.
    rtl::Text text = rtl::ReadText(path);
    try {
        ImportUserText(std::move(text), table);
    } catch (const rtl::Error&) {
        // The table's refusal to fix a header with no row below it.
        if (HasUsers(table)) throw;
    }
    if (!HasUsers(table)) throw rtl::Error("Die Benutzerliste enthält keine Benutzer");
}

// The script binds nothing for a row without a distinguished name; such rows
// are written all the same, and named here by their line in the list (row r
// is line r + 1), the first few of them.
std::string RowsWithoutDistinguishedName(const std::vector<int>& rows)
{
    constexpr int kNamedAtMost = 20;
    std::string report;
    const int found = static_cast<int>(rows.size());
    for (int i = 0; i < found && i < kNamedAtMost; ++i)
        report += "Zeile " + std::to_string(rows[static_cast<std::size_t>(i)] + 1) + ": kein DN\n";
    const int more = found - kNamedAtMost;
    if (more > 0)
        report += "und " + std::to_string(more) + (more == 1 ? " weitere Zeile" : " weitere Zeilen") + " ohne DN\n";
    return report;
}

}  // namespace

ConverterResult RunConverter(const rtl::CommandLine& commandLine)
{
    const int count = commandLine.Count();
    if (count >= 1 && (commandLine.At(1) == "--help" || commandLine.At(1) == "/?"))
        return {exit_code::kSuccess, kUsage, {}};
    ScriptStyle style = ScriptStyle::kStopAtFirstError;
    std::vector<std::string> paths;
    bool badUsage = false;
    for (int i = 1; i <= count; ++i) {
        std::string parameter = commandLine.At(i);
        if (parameter == "--weiter-bei-fehlern")
            style = ScriptStyle::kContinueOnError;
        else if (parameter.starts_with("-"))
            badUsage = true;
        else
            paths.push_back(std::move(parameter));
    }
    if (badUsage || paths.size() > 2) return {exit_code::kNotStarted, {}, kUsage};

    const std::string userList = paths.size() >= 1 ? paths[0] : kDefaultUserListPath;
    const std::string script = paths.size() >= 2 ? paths[1] : kDefaultScriptPath;
    if (!rtl::FileExists(userList))
        return Failure(exit_code::kNotStarted, "Benutzerliste nicht gefunden: " + userList);
    if (const std::optional<std::string> refusal = ScriptOverUserList(userList, script))
        return Failure(exit_code::kNotStarted, *refusal);

    UserTable table;
    ScriptSummary summary;
    try {
        ImportUsers(userList, table);
        summary = WriteUpdateScript(table, script, style);
    } catch (const rtl::Error& error) {
        return Failure(exit_code::kFailed, rtl::DisplayMessage(error.what()));
    } catch (const std::bad_alloc&) {
        return Failure(exit_code::kFailed, rtl::DisplayMessage("Zu wenig Arbeitsspeicher"));
    }
    return {exit_code::kSuccess,
            "Skript geschrieben: " + script + " (" + std::to_string(table.RowCount() - 1) + " Benutzer)\n",
            RowsWithoutDistinguishedName(summary.rowsWithoutDn)};
}

}  // namespace velmora
