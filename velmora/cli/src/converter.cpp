#include "velmora/converter.h"

#include <new>

#include "rtl/error.h"
#include "rtl/system.h"
#include "rtl/texts.h"
#include "velmora/default_paths.h"
#include "velmora/update_script_writer.h"
#include "velmora/user_list_import.h"
#include "velmora/user_table.h"

namespace velmora {

namespace {

// The default paths are the window's own, named once in default_paths.h.
const std::string kUsage = std::string(
    "Aufruf: velmora-cli [BENUTZERLISTE [SKRIPT]]\n"
    "\n"
    "Liest die Benutzerliste (Semikolon-getrennt, erste Zeile mit den\n"
    "Spaltenüberschriften) und schreibt daraus das VBScript, das die Benutzer\n"
    "im Active Directory aktualisiert. Ohne Angabe gelten die Pfade des\n"
    "Programmfensters: ") + kDefaultUserListPath + " und " + kDefaultScriptPath + ".\n"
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
    bool badUsage = count > 2;
    for (int i = 1; i <= count; ++i) badUsage = badUsage || commandLine.At(i).starts_with("-");
    if (badUsage) return {exit_code::kNotStarted, {}, kUsage};

    const std::string userList = count >= 1 ? commandLine.At(1) : kDefaultUserListPath;
    const std::string script = count >= 2 ? commandLine.At(2) : kDefaultScriptPath;
    if (!rtl::FileExists(userList))
        return Failure(exit_code::kNotStarted, "Benutzerliste nicht gefunden: " + userList);

    UserTable table;
    try {
        ImportUserList(userList, table);
        WriteUpdateScript(table, script);
    } catch (const rtl::Error& error) {
        return Failure(exit_code::kFailed, rtl::DisplayMessage(error.what()));
    } catch (const std::bad_alloc&) {
        return Failure(exit_code::kFailed, rtl::DisplayMessage("Zu wenig Arbeitsspeicher"));
    }
    return {exit_code::kSuccess,
            "Skript geschrieben: " + script + " (" + std::to_string(table.RowCount() - 1) + " Benutzer)\n", {}};
}

}  // namespace velmora
