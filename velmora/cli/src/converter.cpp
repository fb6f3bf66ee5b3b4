#include "velmora/cli/converter.h"

#include <new>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "rtl/error.h"
#include "rtl/file_identity.h"
#include "rtl/system.h"
#include "rtl/texts.h"
#include "velmora/core/default_paths.h"
#include "velmora/core/previous_values.h"
#include "velmora/core/script_path.h"
#include "velmora/core/script_report.h"
#include "velmora/core/update_script_writer.h"
#include "velmora/core/user_identity.h"
#include "velmora/core/user_list_guard.h"
#include "velmora/core/user_list_import.h"
#include "velmora/core/user_table.h"

namespace velmora {

namespace {

// The default paths are the window's own, named once in default_paths.h.
const std::string kUsage = std::string(
    "Aufruf: velmora-cli [--weiter-bei-fehlern | --nur-aenderungen | --powershell]\n"
    "                    [BENUTZERLISTE [SKRIPT]]\n"
    "\n"
    "Liest die Benutzerliste (Semikolon-getrennt, erste Zeile mit den\n"
    "Spaltenüberschriften) und schreibt daraus das VBScript, das die Benutzer\n"
    "im Active Directory aktualisiert. Ohne Parameter gelten die Pfade des\n"
    "Programmfensters: ") + kDefaultUserListPath + " und " + kDefaultScriptPath + " (mit\n"
    "--powershell: " + kDefaultPowerShellScriptPath + ").\n"
    "\n"
    "  --weiter-bei-fehlern  Für geplante Aufgaben: das Skript ändert an einem\n"
    "                        Benutzer, der sich nicht aktualisieren lässt, nichts,\n"
    "                        meldet ihn mit seiner Zeile in der Benutzerliste und\n"
    "                        macht mit dem nächsten weiter. Zuletzt zählt es die\n"
    "                        Ergebnisse; es endet mit 0, wenn jeder Benutzer\n"
    "                        aktualisiert wurde, sonst mit 1. Leere Zeilen der\n"
    "                        Liste lässt es aus (\"Zeile 5: leer, übersprungen\").\n"
    "                        Es kennt keine Parameter und keinen Probelauf und\n"
    "                        weist jeden ab (Rückgabewert 2).\n"
    "  --nur-aenderungen     Für geplante Aufgaben, ebenso weiter bei Fehlern: das\n"
    "                        Skript liest jeden Benutzer und schreibt nur die\n"
    "                        Attribute, die sich von der Liste unterscheiden; jede\n"
    "                        Änderung nennt es mit altem und neuem Wert. Leere\n"
    "                        Zeilen der Liste lässt es aus; einen Benutzer ohne\n"
    "                        Namen ändert es nicht und meldet ihn als Fehler.\n"
    "                        Zuletzt: \"Fertig: X Benutzer geändert, Y unverändert,\n"
    "                        Z mit Fehlern.\", Rückgabewert 0 nur ohne Fehler.\n"
    "                        cscript //nologo SKRIPT /probelauf liest und meldet\n"
    "                        nur. Würde der Lauf mehr Benutzer ändern, als\n"
    "                        /grenze:N erlaubt (ohne: ein Zehntel der Benutzer,\n"
    "                        mindestens 25), ändert er keinen und nennt, was er\n"
    "                        ändern würde (Rückgabewert 4). Ein echter Lauf hält\n"
    "                        für jedes geänderte Attribut den vorherigen Wert in\n"
    "                        einer Liste neben dem Skript fest\n"
    "                        (SKRIPTNAME-vorher-JJJJMMTT-hhmmss.csv, Kopfzeile\n"
    "                        DN;Attribut;Vorher;Geschrieben).\n"
    "                        velmora-cli --nur-aenderungen oder --powershell auf\n"
    "                        diese Liste schreibt das Skript, das zurücknimmt: es\n"
    "                        setzt jeden Wert zurück, den das Verzeichnis noch so\n"
    "                        hält, wie der Lauf ihn schrieb, und meldet die\n"
    "                        anderen.\n"
    "  --powershell          Wie --nur-aenderungen, aber als PowerShell-Skript\n"
    "                        (SKRIPT endet auf .ps1), für Rechner ohne VBScript.\n"
    "                        Es ändert einen Wert nur, wenn das Verzeichnis noch\n"
    "                        den gelesenen Wert hält. Gilt vor den beiden anderen.\n"
    "                        powershell.exe -NoProfile -ExecutionPolicy Bypass\n"
    "                        -File SKRIPT [-Server NAME] [-Credential KONTO]\n"
    "                        [-ChangeLimit N] [-WhatIf]; -WhatIf liest und meldet\n"
    "                        nur, -ChangeLimit wirkt wie /grenze:N.\n"
    "  --help                zeigt diesen Text, auch zwischen anderen Parametern.\n"
    "\n"
    "Die Fehlerausgabe nennt die Zeilen der Liste, an denen die Aktualisierung\n"
    "scheitern würde; sie stehen trotzdem im Skript:\n"
    "  Zeile 10: kein DN\n"
    "  Zeile 4: kein Name      (ein leerer Name wird als leerer Nachname gesetzt,\n"
    "                          nicht gelöscht; das Verzeichnis lehnt ihn ab; mit\n"
    "                          --nur-aenderungen bleibt der Benutzer unverändert)\n"
    "  Zeile 2: Titel hat 129 Zeichen, das Verzeichnis nimmt höchstens 128\n"
    "  Zeile 9: derselbe Benutzer wie Zeile 5\n"
    "                          (gleich auch bei anderer Schreibweise des DN; mit\n"
    "                          --weiter-bei-fehlern und --nur-aenderungen wird\n"
    "                          dieser Benutzer in keiner Zeile geändert)\n"
    "Das Verzeichnis nimmt je Feld höchstens 64 Zeichen, im Titel 128, gezählt in\n"
    "UTF-16-Einheiten (ein Zeichen jenseits von U+FFFF zählt doppelt). Doppelte\n"
    "Anführungszeichen in einem Feld in Anführungszeichen bleiben, wie sie stehen.\n"
    "\n"
    "Rückgabewerte:\n"
    "  0  Skript geschrieben\n"
    "  1  Fehler beim Lesen der Benutzerliste oder beim Schreiben des Skripts,\n"
    "     die Benutzerliste enthält keine Benutzer, oder eine Zeile der Liste\n"
    "     der vorherigen Werte lässt keinen sicheren Weg zurück (\"Zeile 5:\n"
    "     unbekanntes Attribut: foo\", \"Zeile 6: title steht für diesen\n"
    "     Benutzer schon in Zeile 5\"); dann wird kein Skript geschrieben\n"
    "  2  Benutzerliste nicht gefunden, Skript und Benutzerliste sind dieselbe\n"
    "     Datei, ein PowerShell-Skript ohne .ps1, eine Liste der vorherigen\n"
    "     Werte ohne --nur-aenderungen oder --powershell, oder falscher Aufruf\n";

ConverterResult Failure(int exitCode, const std::string& message)
{
    return {exitCode, {}, message + "\n"};
}

// What the import met in the list.
struct ImportedList {
    // What standard error says first: the line of a Ctrl+Z that ended the
    // list before the file's end, since nothing after it is read.
    std::string endedEarly;
    bool previousValues = false;  // a record of previous values, not a user list
};

// The window's import, except that the table starts with a header row alone,
// so that a list without a user row (empty, only Ctrl+Z, or a header alone)
// leaves no row below it either: whether the list gives `style` a user is
// then the table's to say. A list that cannot be read, is no text or breaks
// its encoding throws. A header that cannot be fixed means no user row.
ImportedList ImportUsers(const std::string& path, UserTable& table)
{
    table.SetRowCount(1);
    rtl::Text text = ReadUserList(path);
    ImportedList imported;
    imported.previousValues = IsPreviousValuesRecord(text);
    if (text.endMarkLine != 0)
        imported.endedEarly = "Zeile " + std::to_string(text.endMarkLine) +
                              ": Strg+Z beendet die Liste, was danach steht, wird nicht gelesen\n";
    (void)ImportUserText(std::move(text), table);
    return imported;
}

// Whether the script of `style` can go back by a record of previous values:
// only the styles that read before they write.
bool GoesBack(ScriptStyle style)
{
    return style == ScriptStyle::kOnlyChanges || style == ScriptStyle::kPowerShell;
}

ConverterResult NoUsers(const ImportedList& imported)
{
    return {exit_code::kFailed, {}, imported.endedEarly + rtl::DisplayMessage(ListWithoutUsers()) + "\n"};
}

// Names the list lines it is given, the first few of them, then how many
// more there are: "und 1 `oneMore`" or "und N `moreThanOne`".
class RowReport {
public:
    RowReport(std::string_view oneMore, std::string_view moreThanOne) : oneMore_(oneMore), moreThanOne_(moreThanOne) {}

    void Add(int line, std::string_view what)
    {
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

// What standard error says about the rows: blank rows left out, then what
// the directory would refuse or cannot find, then the lines that name a user
// an earlier line names. Those rows are written all the same (the unattended
// scripts report a repeated user instead of changing it).
std::string RowsReport(const ScriptSummary& summary)
{
    RowReport blank("weitere leere Zeile, übersprungen", "weitere leere Zeilen, übersprungen");
    for (const int line : summary.blankLinesLeftOut) blank.Add(line, "leer, übersprungen");
    RowReport withoutDn("weitere Zeile ohne DN", "weitere Zeilen ohne DN");
    for (const int line : summary.linesWithoutDn) withoutDn.Add(line, "kein DN");
    RowReport withoutName("weitere Zeile ohne Namen", "weitere Zeilen ohne Namen");
    for (const int line : summary.linesWithoutName) withoutName.Add(line, "kein Name");
    RowReport tooLong("weiterer zu langer Wert", "weitere zu lange Werte");
    for (const ValueTooLong& value : summary.valuesTooLong) tooLong.Add(value.line, TooLongText(value));
    RowReport repeated("weitere Zeile mit einem Benutzer einer früheren Zeile",
                       "weitere Zeilen mit einem Benutzer einer früheren Zeile");
    for (const RepeatedUser& user : summary.repeatedUsers)
        repeated.Add(user.line, SameUserText(std::span<const int>(&user.firstLine, 1)));
    return blank.Text() + withoutDn.Text() + withoutName.Text() + tooLong.Text() + repeated.Text();
}

}  // namespace

ConverterResult RunConverter(const rtl::CommandLine& commandLine)
{
    const int count = commandLine.Count();
    for (int i = 1; i <= count; ++i)
        if (commandLine.At(i) == "--help" || commandLine.At(i) == "/?") return {exit_code::kSuccess, kUsage, {}};
    ScriptStyle style = ScriptStyle::kStopAtFirstError;
    std::vector<std::string> paths;
    bool badUsage = false;
    for (int i = 1; i <= count; ++i) {
        std::string parameter = commandLine.At(i);
        // The script that changes only what differs carries on past errors
        // too, and the PowerShell script does both.
        if (parameter == "--powershell")
            style = ScriptStyle::kPowerShell;
        else if (parameter == "--nur-aenderungen") {
            if (style != ScriptStyle::kPowerShell) style = ScriptStyle::kOnlyChanges;
        } else if (parameter == "--weiter-bei-fehlern") {
            if (style == ScriptStyle::kStopAtFirstError) style = ScriptStyle::kContinueOnError;
        } else if (parameter.starts_with("-"))
            badUsage = true;
        else
            paths.push_back(std::move(parameter));
    }
    if (badUsage || paths.size() > 2) return {exit_code::kNotStarted, {}, kUsage};

    const std::string userList = paths.size() >= 1 ? paths[0] : kDefaultUserListPath;
    const bool powerShell = style == ScriptStyle::kPowerShell;
    const std::string script =
        paths.size() >= 2 ? paths[1] : powerShell ? kDefaultPowerShellScriptPath : kDefaultScriptPath;
    // PowerShell runs a script file only by that extension.
    if (powerShell && !IsPowerShellScriptPath(script))
        return Failure(exit_code::kNotStarted, "Das PowerShell-Skript muss auf .ps1 enden: " + script);
    if (!rtl::FileExists(userList)) return Failure(exit_code::kNotStarted, UserListNotFound(userList).what());
    if (const std::optional<rtl::Error> refusal = ScriptOverUserList(script, {rtl::IdentityOf(userList)}))
        return Failure(exit_code::kNotStarted, refusal->what());

    UserTable table;
    ScriptSummary summary;
    ImportedList imported;
    try {
        imported = ImportUsers(userList, table);
        if (imported.previousValues) {
            // The window's script, and the one that carries on, would take its
            // DNs for surnames.
            if (!GoesBack(style))
                return Failure(exit_code::kNotStarted,
                               "Eine Liste der vorherigen Werte wird nur mit --nur-aenderungen oder --powershell zum "
                               "Skript, das zurücknimmt: " + userList);
            const PreviousValues record = ReadPreviousValues(table);
            if (record.users.empty()) return NoUsers(imported);
            summary = WriteWayBackScript(record, script, style);
        } else {
            if (!HasUsers(table, style)) return NoUsers(imported);
            summary = WriteUpdateScript(table, script, style);
        }
    } catch (const UntrustedRecord& refusal) {
        return Failure(exit_code::kFailed, refusal.what());
    } catch (const rtl::Error& error) {
        return Failure(exit_code::kFailed, rtl::DisplayMessage(error));
    } catch (const std::bad_alloc&) {
        return Failure(exit_code::kFailed, rtl::DisplayMessage("Zu wenig Arbeitsspeicher"));
    }
    return {exit_code::kSuccess,
            ScriptWrittenText(script, summary.users) + "\n",
            imported.endedEarly + RowsReport(summary)};
}

}  // namespace velmora
