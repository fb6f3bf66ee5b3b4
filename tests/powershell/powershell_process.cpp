#include "powershell_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>
#include <thread>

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

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const std::vector<std::string>& environment)
{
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
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, OutputPath().c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, ErrorPath().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int spawned = posix_spawn(&pid_, arguments.front().c_str(), &actions, nullptr, Pointers(arguments).data(),
                                    Pointers(variables).data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) throw std::runtime_error("cannot start " + arguments.front());
}

ChildProcess::~ChildProcess()
{
    if (pid_ == 0) return;
    kill(pid_, SIGKILL);
    while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
    }
}

void ChildProcess::Signal(int signal) const
{
    if (pid_ != 0) kill(pid_, signal);
}

bool ChildProcess::WaitForError(std::string_view text, std::chrono::seconds limit) const
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (test_support::ReadBytes(ErrorPath()).find(text) == std::string::npos) {
        if (std::chrono::steady_clock::now() > deadline || Ended()) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

bool ChildProcess::Ended() const
{
    // Without reaping it: Wait still takes its exit status.
    siginfo_t info{};
    return waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid != 0;
}

ProcessRun ChildProcess::Wait()
{
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = 0;
    ProcessRun result;
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.output = test_support::ReadBytes(OutputPath());
    result.error = test_support::ReadBytes(ErrorPath());
    return result;
}

ProcessRun RunProcess(const std::vector<std::string>& argv, const std::vector<std::string>& environment)
{
    return ChildProcess(argv, environment).Wait();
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
