/*
 * Runs a program in a forked child and reports how it ended, its wall time, peak memory and
 * output. The parent prepares all strings and pointer arrays before the fork, so the child only
 * has to make system calls on memory it inherited. The child sends its output to temporary files,
 * which the parent reads once wait4 has returned, so a large output cannot block the child as a
 * full pipe would.
 */
#include "measured_process.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <stdexcept>

#include "test_support/files.h"

extern char** environ;

namespace bench {

namespace {

// The result points into the strings of `texts`, so these must outlive it and stay unchanged. The
// closing null is the end mark execve expects.
std::vector<char*> Pointers(std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    for (std::string& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

std::vector<std::string> Environment(const std::vector<std::string>& added)
{
    // Compares the names up to and including '=', so "PATH=/bin" matches "PATH=/opt" but not
    // "PATHEXT=.x". Without a '=', npos + 1 wraps to 0 and the prefix is empty.
    const auto sameName = [](const std::string& variable, const std::string& other) {
        return variable.compare(0, variable.find('=') + 1, other, 0, other.find('=') + 1) == 0;
    };
    std::vector<std::string> variables(added);
    for (char** variable = environ; *variable; ++variable)
        if (std::none_of(added.begin(), added.end(), [&](const std::string& a) { return sameName(*variable, a); }))
            variables.emplace_back(*variable);
    return variables;
}

// In the forked child: only async-signal-safe calls. A step that fails
// says so on the child's standard error and ends it with 127.
[[noreturn]] void Fail(const char* step)
{
    const char* reason = strerrordesc_np(errno);  // no locale: safe after fork
    if (!reason) reason = "unknown error";
    (void)!write(STDERR_FILENO, step, strlen(step));
    (void)!write(STDERR_FILENO, ": ", 2);
    (void)!write(STDERR_FILENO, reason, strlen(reason));
    (void)!write(STDERR_FILENO, "\n", 1);
    // Unlike exit, runs no atexit handlers and flushes no stdio buffers copied from the parent.
    _exit(127);
}

void Redirect(const char* path, int flags, int target)
{
    const int file = open(path, flags, 0600);
    if (file < 0 || dup2(file, target) < 0) Fail(path);
    close(file);
}

[[noreturn]] void StartInChild(const std::string& output, const std::string& error, char* const* argv,
                               char* const* envp)
{
    // Standard error goes first, so that a later step's failure message lands in the file the
    // parent returns as `error`.
    Redirect(error.c_str(), O_WRONLY | O_CREAT | O_TRUNC, STDERR_FILENO);
    Redirect(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, STDOUT_FILENO);
    Redirect("/dev/null", O_RDONLY, STDIN_FILENO);
    // "5" sets the peak resident memory to what the process holds now.
    const int clear = open("/proc/self/clear_refs", O_WRONLY);
    if (clear < 0 || write(clear, "5", 1) != 1) Fail("/proc/self/clear_refs");
    close(clear);
    // Returns only on failure; argv[0] is not looked up in PATH.
    execve(argv[0], argv, envp);
    Fail(argv[0]);
}

}  // namespace

MeasuredRun RunMeasured(const std::vector<std::string>& argv, const std::vector<std::string>& environment)
{
    const test_support::TempDir files;
    const std::string output = files.Path("output.txt");
    const std::string error = files.Path("error.txt");
    std::vector<std::string> arguments = argv;
    std::vector<std::string> variables = Environment(environment);
    const std::vector<char*> argumentPointers = Pointers(arguments);
    const std::vector<char*> variablePointers = Pointers(variables);

    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
    if (pid == 0) StartInChild(output, error, argumentPointers.data(), variablePointers.data());
    int status = 0;
    rusage usage{};
    // A signal handled in this process can interrupt the wait, which then starts again.
    while (wait4(pid, &status, 0, &usage) < 0)
        if (errno != EINTR) throw std::runtime_error(std::string("wait4: ") + std::strerror(errno));
    // Taken before the files are read, so reading them does not count; the fork and the child's
    // redirections do.
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;

    MeasuredRun run;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.seconds = elapsed.count();
    run.peakRssKiB = usage.ru_maxrss;
    run.output = test_support::ReadBytes(output);
    run.error = test_support::ReadBytes(error);
    return run;
}

}  // namespace bench
