#include "powershell_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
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
    // A name given twice would leave the choice to the child's getenv.
    const auto named = [](const std::string& variable, const std::string& other) {
        return variable.compare(0, variable.find('=') + 1, other, 0, other.find('=') + 1) == 0;
    };
    std::vector<std::string> variables(environment);
    for (char** variable = environ; *variable; ++variable)
        if (std::none_of(environment.begin(), environment.end(),
                         [&](const std::string& added) { return named(*variable, added); }))
            variables.emplace_back(*variable);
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

ProcessRun RunPowerShellScript(const std::string& pwsh, const std::string& script, const std::string& tickets,
                               const std::vector<std::string>& arguments, const std::vector<std::string>& environment)
{
    std::string command = "$global:LASTEXITCODE = " + std::to_string(kNoExitCode) + "; & $env:VELMORA_TEST_SKRIPT";
    for (const std::string& argument : arguments) command += " " + argument;
    command += "; exit $LASTEXITCODE";
    std::vector<std::string> variables = {"KRB5CCNAME=" + tickets, "VELMORA_TEST_SKRIPT=" + script};
    variables.insert(variables.end(), environment.begin(), environment.end());
    return RunProcess({pwsh, "-NoProfile", "-NonInteractive", "-Command", command}, variables);
}

}  // namespace powershell_testing
