#include "velmora/converter.h"

#include <new>
#include <vector>

#include "rtl/error.h"
#include "rtl/system.h"
#include "rtl/texts.h"
#include "velmora/default_paths.h"
#include "velmora/update_script_writer.h"
#include "velmora/user_list_import.h"
#include "velmora/user_table.h"

namespace velmora {

namespace {

constexpr const char* kUsage =
    "Aufruf: velmora-cli [--weiter-bei-fehlern] [BENUTZERLISTE [SKRIPT]]\n"
    "\n"
    "Liest die Benutzerliste (Semikolon-getrennt, erste Zeile mit den\n"
    "Spaltenüberschriften) und schreibt daraus das VBScript, das die Benutzer\n"
    "im Active Directory aktualisiert. Ohne Angabe gelten die Pfade des\n"
    "Programmfensters: d:\\transfer\\benutzer.csv und d:\\transfer\\velmora.vbs.\n"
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
    "  1  Fehler beim Lesen der Benutzerliste oder beim Schreiben des Skripts\n"
    "  2  Benutzerliste nicht gefunden oder falscher Aufruf\n";

ConverterResult Failure(int exitCode, const std::string& message)
{
    return {exitCode, {}, message + "\n"};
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

    UserTable table;
    try {
        ImportUserList(userList, table);
        WriteUpdateScript(table, script, style);
    } catch (const rtl::Error& error) {
        return Failure(exit_code::kFailed, rtl::DisplayMessage(error.what()));
    } catch (const std::bad_alloc&) {
        return Failure(exit_code::kFailed, rtl::DisplayMessage("Zu wenig Arbeitsspeicher"));
    }
    return {exit_code::kSuccess,
            "Skript geschrieben: " + script + " (" + std::to_string(table.RowCount() - 1) + " Benutzer)\n", {}};
}

}  // namespace velmora
