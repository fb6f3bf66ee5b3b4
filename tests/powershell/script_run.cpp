/*
 * Builds semicolon-separated user lists, has the converter turn them into a PowerShell script
 * within the test process, and runs that script as a child process against the directory. SetUp
 * must have opened the directory before the fixture's other methods use it. A conversion leaves
 * its result at script_, which Run and StartScript then execute, so a test converts first and runs
 * afterwards. The free functions pick a run's output apart again for the checks.
 */
#include "script_run.h"

#include <string_view>

#include "test_support/precondition.h"
#include "velmora/cli/converter.h"

namespace powershell_testing {

// The extra semicolon is the empty remark column. {"Alt", "Anna", "neu", "", "", "", ""} gives
// "Alt;Anna;neu;;;;;;" and the DN, nine columns as in kHeader. Nothing is quoted, so a value must
// not contain a semicolon.
std::string ListLine(const std::vector<std::string>& seven, const std::string& dn)
{
    std::string line;
    for (const std::string& value : seven) line += value + ";";
    return line + ";" + dn;
}

// Values match kListAttributes by position, so there may be at most seven. An empty field yields
// no key, not an empty value.
UserValues Expected(const std::vector<std::string>& seven)
{
    UserValues values;
    for (std::size_t i = 0; i < seven.size(); ++i)
        if (!seven[i].empty()) values[kListAttributes[i]] = seven[i];
    return values;
}

// Takes LF and CRLF alike: "a\r\n\r\nb\n" gives "a", "" and "b". Blank lines between others stay,
// but a final line end adds none.
std::vector<std::string> Lines(const std::string& output)
{
    std::vector<std::string> lines;
    std::string_view rest = output;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        if (line.ends_with('\r')) line.remove_suffix(1);
        lines.emplace_back(line);
        // Without this, npos + 1 would wrap to 0, nothing would be removed and the loop would
        // never end.
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
    return lines;
}

std::string LastLine(const std::string& output)
{
    const std::vector<std::string> lines = Lines(output);
    return lines.empty() ? std::string() : lines.back();
}

std::vector<std::string> LinesOf(const std::string& output, int line)
{
    std::vector<std::string> found;
    for (const std::string& text : Lines(output))
        if (text.starts_with("Zeile " + std::to_string(line) + " ") ||
            text.find(" Zeile " + std::to_string(line) + " ") != std::string::npos)
            found.push_back(text);
    return found;
}

// The first line with the prefix wins; an empty result means the run named no list.
std::string PreviousList(const std::string& output)
{
    for (const std::string& line : Lines(output))
        if (line.starts_with(kPreviousValues)) return line.substr(std::string_view(kPreviousValues).size());
    return {};
}

std::vector<std::string> PreviousRows(const std::string& path)
{
    std::vector<std::string> rows = Lines(test_support::ReadBytes(path));
    if (!rows.empty()) rows.erase(rows.begin());
    return rows;
}

std::string Utf8List(const std::vector<std::string>& lines)
{
    std::string list = std::string(kHeader) + "\r\n";
    for (const std::string& line : lines) list += line + "\r\n";
    return list;
}

void PowerShellRun::SetUp()
{
    REQUIRE_PRECONDITION(!std::string(PWSH_PATH).empty(),
                         "no PowerShell 7 (pwsh) found when the build was configured (scripts/setup.sh installs it)");
    // Constructed here and not with the fixture, so a missing PowerShell is reported before the
    // directory is touched.
    directory_.emplace();
}

// ASSERT_EQ leaves this method alone; the calling test goes on after a failed conversion.
void PowerShellRun::Convert(const std::string& list)
{
    test_support::WriteBytes(list_, list);
    const velmora::ConverterResult result = velmora::RunConverter(
        rtl::CommandLine(std::vector<std::string>{"velmora-cli", "--powershell", list_, script_}));
    ASSERT_EQ(result.exitCode, 0) << result.error;
}

void PowerShellRun::ConvertRecord(const std::string& record, const std::string& script)
{
    // The change lasts: later calls of Run and StartScript use the new script, while the first one
    // stays on disk under its old name.
    script_ = script;
    const velmora::ConverterResult result =
        velmora::RunConverter(rtl::CommandLine(std::vector<std::string>{"velmora-cli", "--powershell", record, script_}));
    ASSERT_EQ(result.exitCode, 0) << result.error;
}

MixedUsers PowerShellRun::ConvertMixedList()
{
    const MixedUsers users{directory_->Dn("Anna Alt"), directory_->Dn("Bernd Bleibt"), directory_->Dn("Doris Doppelt"),
                           directory_->Dn("Emil Eingeschraenkt"), directory_->Dn("Frida Lang")};
    directory_->AddUser(users.changed, {{"sn", "Alt"}, {"title", "alt"}});
    directory_->AddUser(users.same, {{"sn", "Bleibt"}});
    directory_->AddUser(users.twice, {{"sn", "Doppelt"}});
    directory_->AddUser(users.denied, {{"sn", "Eingeschraenkt"}});
    directory_->AddUser(users.tooLong, {{"sn", "Lang"}});
    // The user must exist by now, because the denial is set on the entry itself. It covers the
    // department alone, the value this user's row tries to write.
    directory_->DenyServiceAccount(users.denied, "department", "WP");
    const std::string twiceRespelled = "cn=doris doppelt," + users.twice.substr(users.twice.find(',') + 1);
    Convert(Utf8List({ListLine({"Alt", "Anna", "neu", "", "", "", ""}, users.changed),
                      ListLine({"Bleibt", "", "", "", "", "", ""}, users.same),
                      ListLine({"Fehlt", "", "", "", "", "", ""}, directory_->Dn("Niemand")),
                      ListLine({"Doppelt", "", "", "", "", "", ""}, users.twice),
                      ListLine({"Eingeschraenkt", "", "", "IT", "", "", ""}, users.denied),
                      ListLine({"Lang", "", "", std::string(65, 'x'), "", "", ""}, users.tooLong),
                      ListLine({"Doppelt", "D", "", "", "", "", ""}, twiceRespelled)}));
    return users;
}

// The names must differ, since they become DNs in one unit. The surname already matches the list,
// which leaves the title as the one value to change.
std::vector<std::string> PowerShellRun::ConvertNewTitles(const std::vector<std::string>& names)
{
    std::vector<std::string> dns, lines;
    for (const std::string& name : names) {
        dns.push_back(directory_->Dn(name));
        directory_->AddUser(dns.back(), {{"sn", name}, {"title", "alt"}});
        lines.push_back(ListLine({name, "", "neu", "", "", "", ""}, dns.back()));
    }
    Convert(Utf8List(lines));
    return dns;
}

ChildProcess PowerShellRun::StartScript(const std::vector<std::string>& arguments) const
{
    return StartScript(arguments, directory_->ServiceTickets());
}

// Standard input is a pipe, so the test can answer the script's questions while it runs.
ChildProcess PowerShellRun::StartScript(const std::vector<std::string>& arguments, const std::string& tickets) const
{
    std::vector<std::string> all = {"-Server", directory_->Server()};
    all.insert(all.end(), arguments.begin(), arguments.end());
    return ChildProcess(PowerShellCommand(PWSH_PATH, all, true), PowerShellEnvironment(script_, tickets),
                        ChildProcess::Input::kPipe);
}

// Takes the script as an argument, so a test can run one other than script_ with the same server
// and ticket.
ProcessRun PowerShellRun::RunScript(const std::string& script, const std::vector<std::string>& arguments,
                                    const std::vector<std::string>& environment) const
{
    std::vector<std::string> all = {"-Server", directory_->Server()};
    all.insert(all.end(), arguments.begin(), arguments.end());
    return RunPowerShellScript(PWSH_PATH, script, directory_->ServiceTickets(), all, environment);
}

}  // namespace powershell_testing
