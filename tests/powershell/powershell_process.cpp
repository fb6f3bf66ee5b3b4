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

}  // namespace

ScriptRun RunPowerShellScript(const std::string& pwsh, const std::string& script, const std::string& server,
                              const Account& account, const std::vector<std::string>& arguments)
{
    const test_support::TempDir run;
    const std::string outputPath = run.Path("output.txt");
    const std::string errorPath = run.Path("error.txt");
    std::string command = "$global:LASTEXITCODE = " + std::to_string(kNoExitCode) +
                          "; $password = ConvertTo-SecureString $env:VELMORA_TEST_KENNWORT -AsPlainText -Force"
                          "; $credential = New-Object System.Management.Automation.PSCredential("
                          "$env:VELMORA_TEST_KONTO, $password)"
                          "; & $env:VELMORA_TEST_SKRIPT -Server $env:VELMORA_TEST_SERVER -Credential $credential";
    for (const std::string& argument : arguments) command += " " + argument;
    command += "; exit $LASTEXITCODE";

    std::vector<std::string> environment;
    for (char** variable = environ; *variable; ++variable) environment.emplace_back(*variable);
    environment.push_back("VELMORA_TEST_KENNWORT=" + account.password);
    environment.push_back("VELMORA_TEST_KONTO=" + account.name);
    environment.push_back("VELMORA_TEST_SKRIPT=" + script);
    environment.push_back("VELMORA_TEST_SERVER=" + server);
    std::vector<char*> environmentPointers;
    for (std::string& variable : environment) environmentPointers.push_back(variable.data());
    environmentPointers.push_back(nullptr);

    std::vector<std::string> argv = {pwsh, "-NoProfile", "-NonInteractive", "-Command", command};
    std::vector<char*> argvPointers;
    for (std::string& argument : argv) argvPointers.push_back(argument.data());
    argvPointers.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t child = 0;
    const int spawned =
        posix_spawn(&child, pwsh.c_str(), &actions, nullptr, argvPointers.data(), environmentPointers.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) throw std::runtime_error("cannot start " + pwsh);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    ScriptRun result;
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.output = test_support::ReadBytes(outputPath);
    result.error = test_support::ReadBytes(errorPath);
    return result;
}

}  // namespace powershell_testing
