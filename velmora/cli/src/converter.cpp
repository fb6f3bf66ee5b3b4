/*
 * Turns one velmora-cli call into an exit code and the texts for standard output and standard
 * error; nothing is printed here. The parameters become either a usage answer or options. Options
 * pass the checks that need no import, then the list is read, told apart as a user list or a
 * record of previous values, and written as a script. An rtl::Error or std::bad_alloc thrown in
 * that last stage ends here as a failure result.
 */
#include "velmora/cli/converter.h"

#include <new>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "converter_report.h"
#include "converter_usage.h"
#include "rtl/error.h"
#include "rtl/texts.h"
#include "velmora/core/imported_user_list.h"
#include "velmora/core/previous_values.h"
#include "velmora/core/script_path.h"
#include "velmora/core/script_report.h"
#include "velmora/core/script_style.h"
#include "velmora/core/update_script_writer.h"
#include "velmora/core/user_list_guard.h"

namespace velmora {

namespace {

ConverterResult Failure(int exitCode, const std::string& message)
{
    return {exitCode, {}, message + "\n"};
}

ConverterResult NoUsers(const std::string& endedEarly)
{
    return {exit_code::kFailed, {}, endedEarly + rtl::DisplayMessage(ListWithoutUsers()) + "\n"};
}

// Imports `list` and writes the script of `options` from it. Throws what the
// import, the record's reading and the writer throw.
ConverterResult Convert(const UserListFile& list, const ConverterOptions& options)
{
    ImportedUserList users;
    const ListImport imported = users.Import(list);
    const std::string endedEarly = EndedEarlyNote(imported.endMarkLine);
    ScriptSummary summary;
    if (imported.content == ListContent::kPreviousValues) {
        // Only a script that reads before it writes goes back by it; the
        // others would take its DNs for surnames.
        if (!TraitsOf(options.style).keepsPreviousValues)
            return Failure(exit_code::kNotStarted,
                           "Eine Liste der vorherigen Werte wird nur mit --nur-aenderungen oder --powershell zum "
                           "Skript, das zurücknimmt: " + list.path);
        // The values in `record` are views into the table that `imported.record` owns, so
        // `imported` has to live until the script is written.
        const PreviousValues record = ReadPreviousValues(*imported.record);
        // Tested before the writer is called, so a record without users leaves an earlier script
        // in place.
        if (record.users.empty()) return NoUsers(endedEarly);
        summary = WriteWayBackScript(record, options.script, options.style);
    } else {
        // What counts as a user depends on the style: a blank row is one for the window's script,
        // but not for the styles that leave blank rows out.
        if (!users.HoldsUsers(options.style)) return NoUsers(endedEarly);
        summary = WriteUpdateScript(users.Table(), options.script, options.style);
    }
    // Rows reported on standard error do not change the exit code, since the script is written all
    // the same.
    return {exit_code::kSuccess, ScriptWrittenText(options.script, summary.users) + "\n",
            endedEarly + RowsReport(summary)};
}

}  // namespace

ConverterResult RunConverter(const rtl::CommandLine& commandLine)
{
    std::vector<std::string> parameters;
    for (int i = 1; i <= commandLine.Count(); ++i) parameters.push_back(commandLine.At(i));
    const std::variant<ConverterOptions, UsageCall> call = ReadConverterArguments(parameters);
    if (const ConverterOptions* options = std::get_if<ConverterOptions>(&call)) return RunConverter(*options);
    if (std::get<UsageCall>(call) == UsageCall::kHelp) return {exit_code::kSuccess, ConverterUsage(), {}};
    return {exit_code::kNotStarted, {}, ConverterUsage()};
}

ConverterResult RunConverter(const ConverterOptions& options)
{
    // PowerShell runs a script file only by that extension.
    if (TraitsOf(options.style).kind == ScriptKind::kPowerShell && !IsPowerShellScriptPath(options.script))
        return Failure(exit_code::kNotStarted, "Das PowerShell-Skript muss auf .ps1 enden: " + options.script);
    const std::optional<UserListFile> list = FindUserList(options.userList);
    if (!list) return Failure(exit_code::kNotStarted, UserListNotFound(options.userList).what());
    // Has to come before Convert, whose writer would otherwise replace the very list the script is
    // made from.
    if (const std::optional<rtl::Error> refusal = ScriptOverUserList(options.script, {list->identity}))
        return Failure(exit_code::kNotStarted, refusal->what());
    try {
        return Convert(*list, options);
    } catch (const UntrustedRecord& refusal) {
        // Caught ahead of its base rtl::Error, whose handler would pass the message through
        // DisplayMessage; one such as "Zeile 5: unbekanntes Attribut: foo" is to be shown as it
        // stands.
        return Failure(exit_code::kFailed, refusal.what());
    } catch (const rtl::Error& error) {
        return Failure(exit_code::kFailed, rtl::DisplayMessage(error));
    } catch (const std::bad_alloc&) {
        return Failure(exit_code::kFailed, rtl::DisplayMessage("Zu wenig Arbeitsspeicher"));
    }
}

}  // namespace velmora
