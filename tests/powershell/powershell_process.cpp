/*
 * Starts a program with its standard output and error going to files, lets a test feed, signal and
 * watch it while it runs, and collects its exit code and texts at the end. The constructor spawns
 * the child, the waiting methods poll the output files, and Wait reaps the child and reads the
 * files a last time. A pid_ of 0 means there is no child to signal or reap, and an input_ of -1
 * means there is no pipe to close. The functions at the end build PowerShell's command line and
 * environment on top of this.
 */
#include "powershell_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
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

// The pointers lead into the strings of `texts` itself, so it must outlive them unchanged. The
// closing null is how posix_spawn finds the end of the list.
std::vector<char*> Pointers(std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    for (std::string& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                           Input input)
{
    // A name given twice would leave the choice to the child's getenv.
    const auto named = [](const std::string& variable, const std::string& other) {
        // Compares up to and including the '=', so "PATH=/bin" matches "PATH=/opt" but not
        // "PATHEXT=x".
        return variable.compare(0, variable.find('=') + 1, other, 0, other.find('=') + 1) == 0;
    };
    std::vector<std::string> variables(environment);
    for (char** variable = environ; *variable; ++variable)
        if (std::none_of(environment.begin(), environment.end(),
                         [&](const std::string& added) { return named(*variable, added); }))
            variables.emplace_back(*variable);
    std::vector<std::string> arguments = argv;

    // Close-on-exec keeps the write end out of the child, which would otherwise hold its own input
    // open and never see its end. The copy that dup2 puts on standard input stays open.
    int pipeEnds[2] = {-1, -1};
    if (input == Input::kPipe) {
        if (pipe2(pipeEnds, O_CLOEXEC) != 0) throw std::runtime_error("no pipe");
        // A program that ended before it read its input fails the write, not the test program.
        std::signal(SIGPIPE, SIG_IGN);
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (input == Input::kPipe)
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[0], STDIN_FILENO);
    else
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, OutputPath().c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, ErrorPath().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Takes argv[0] as a path, without searching PATH, and returns the error number instead of
    // setting errno.
    const int spawned = posix_spawn(&pid_, arguments.front().c_str(), &actions, nullptr, Pointers(arguments).data(),
                                    Pointers(variables).data());
    posix_spawn_file_actions_destroy(&actions);
    if (input == Input::kPipe) {
        // With the reading end left to the child alone, a write after the child's end fails
        // instead of filling the pipe.
        close(pipeEnds[0]);
        input_ = pipeEnds[1];
    }
    if (spawned != 0) {
        pid_ = 0;
        // The destructor does not run when the constructor throws, so the pipe is closed here.
        CloseInput();
        throw std::runtime_error("cannot start " + arguments.front());
    }
}

ChildProcess::~ChildProcess()
{
    CloseInput();
    if (pid_ == 0) return;
    kill(pid_, SIGKILL);
    while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
    }
}

void ChildProcess::Signal(int signal) const
{
    // kill with 0 would signal the test's own process group.
    if (pid_ != 0) kill(pid_, signal);
}

void ChildProcess::WriteInput(std::string_view text) const
{
    while (!text.empty()) {
        const ssize_t written = write(input_, text.data(), text.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) throw std::runtime_error("cannot write to the program's input");
        // A pipe may take only part of the text; the loop goes on with the rest.
        text.remove_prefix(static_cast<std::size_t>(written));
    }
}

void ChildProcess::CloseInput()
{
    if (input_ >= 0) close(input_);
    input_ = -1;
}

std::string ChildProcess::Output() const
{
    return test_support::ReadBytes(OutputPath());
}

bool ChildProcess::WaitFor(const std::string& path, std::string_view text, std::chrono::seconds limit) const
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // Rereads the whole file each time, so a text that arrives in two writes is still found.
    while (test_support::ReadBytes(path).find(text) == std::string::npos) {
        if (std::chrono::steady_clock::now() > deadline || Ended()) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

bool ChildProcess::WaitForOutput(std::string_view text, std::chrono::seconds limit) const
{
    return WaitFor(OutputPath(), text, limit);
}

bool ChildProcess::WaitForError(std::string_view text, std::chrono::seconds limit) const
{
    return WaitFor(ErrorPath(), text, limit);
}

bool ChildProcess::Ended() const
{
    // Without reaping it: Wait still takes its exit status.
    siginfo_t info{};
    // With WNOHANG, a child still running also returns 0 but leaves si_pid at 0, hence the zeroed
    // info.
    return waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid != 0;
}

ProcessRun ChildProcess::Wait()
{
    // A program that reads its input to the end would otherwise never finish, and the wait with
    // it.
    CloseInput();
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    // Once reaped, the number may go to another process; 0 keeps Signal and the destructor off it.
    pid_ = 0;
    ProcessRun result;
    // -1 stands for a program ended by a signal.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.output = Output();
    result.error = test_support::ReadBytes(ErrorPath());
    return result;
}

ProcessRun RunProcess(const std::vector<std::string>& argv, const std::vector<std::string>& environment)
{
    return ChildProcess(argv, environment).Wait();
}

std::vector<std::string> PowerShellCommand(const std::string& pwsh, const std::vector<std::string>& arguments,
                                           bool interactive)
{
    // For {"-WhatIf"} the command ends in "& $env:VELMORA_TEST_SKRIPT -WhatIf; exit
    // $LASTEXITCODE". A script that calls `exit 2` gives 2, one without `exit` leaves the 99.
    // Arguments are joined unquoted, so one such as $env:NAME is evaluated by PowerShell.
    std::string command = "$global:LASTEXITCODE = " + std::to_string(kNoExitCode) + "; & $env:VELMORA_TEST_SKRIPT";
    for (const std::string& argument : arguments) command += " " + argument;
    command += "; exit $LASTEXITCODE";
    std::vector<std::string> argv = {pwsh, "-NoProfile"};
    if (!interactive) argv.emplace_back("-NonInteractive");
    argv.insert(argv.end(), {"-Command", command});
    return argv;
}

std::vector<std::string> PowerShellEnvironment(const std::string& script, const std::string& tickets,
                                               const std::vector<std::string>& environment)
{
    // `environment` must not name these two again: ChildProcess only drops inherited duplicates,
    // not those within this list.
    std::vector<std::string> variables = {"KRB5CCNAME=" + tickets, "VELMORA_TEST_SKRIPT=" + script};
    variables.insert(variables.end(), environment.begin(), environment.end());
    return variables;
}

ProcessRun RunPowerShellScript(const std::string& pwsh, const std::string& script, const std::string& tickets,
                               const std::vector<std::string>& arguments, const std::vector<std::string>& environment)
{
    return RunProcess(PowerShellCommand(pwsh, arguments, false), PowerShellEnvironment(script, tickets, environment));
}

}  // namespace powershell_testing
