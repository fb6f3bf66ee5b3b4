#include "powershell_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

#include "test_support/files.h"

extern char** environ;

namespace powershell_testing {

namespace {

// Exit code of a script that ended without `exit`: the script is to end
// every run with its own code.
constexpr int kNoExitCode = 99;

std::vector<char*> Pointers(std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    for (std::string& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

ProcessRun RunProcess(const std::vector<std::string>& argv, const std::vector<std::string>& environment)
{
    const test_support::TempDir run;
    const std::string outputPath = run.Path("output.txt");
    const std::string errorPath = run.Path("error.txt");
    std::vector<std::string> variables;
    for (char** variable = environ; *variable; ++variable) variables.emplace_back(*variable);
    variables.insert(variables.end(), environment.begin(), environment.end());
    std::vector<std::string> arguments = argv;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, arguments.front().c_str(), &actions, nullptr, Pointers(arguments).data(),
                                    Pointers(variables).data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) throw std::runtime_error("cannot start " + arguments.front());
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    ProcessRun result;
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.output = test_support::ReadBytes(outputPath);
    result.error = test_support::ReadBytes(errorPath);
    return result;
}

ProcessRun RunPowerShellScript(const std::string& pwsh, const std::string& script, const std::string& server,
                               const Account& account, const std::vector<std::string>& arguments)
{
    std::string command = "$global:LASTEXITCODE = " + std::to_string(kNoExitCode) +
                          "; $password = ConvertTo-SecureString $env:VELMORA_TEST_KENNWORT -AsPlainText -Force"
                          "; $credential = New-Object System.Management.Automation.PSCredential("
                          "$env:VELMORA_TEST_KONTO, $password)"
                          "; & $env:VELMORA_TEST_SKRIPT -Server $env:VELMORA_TEST_SERVER -Credential $credential";
    for (const std::string& argument : arguments) command += " " + argument;
    command += "; exit $LASTEXITCODE";
    return RunProcess({pwsh, "-NoProfile", "-NonInteractive", "-Command", command},
                      {"VELMORA_TEST_KENNWORT=" + account.password, "VELMORA_TEST_KONTO=" + account.name,
                       "VELMORA_TEST_SKRIPT=" + script, "VELMORA_TEST_SERVER=" + server});
}

}  // namespace powershell_testing
