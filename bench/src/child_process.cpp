/*
 * Runs a command as a child process and measures it. RunChild spawns it with redirected output,
 * reaps it and turns its resource usage into a ChildRun. CountInstructions puts valgrind in front
 * of the command, has RunChild send standard error to a scratch file, and searches that file once
 * the child has ended.
 */
#include "child_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace bench {

namespace {

// The child's standard output (the converter's success line) goes nowhere,
// its standard error too unless it is wanted.
class ChildOutput {
public:
    explicit ChildOutput(const std::string& errorFile)
    {
        ::posix_spawn_file_actions_init(&actions_);
        ::posix_spawn_file_actions_addopen(&actions_, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        if (!errorFile.empty())
            ::posix_spawn_file_actions_addopen(&actions_, STDERR_FILENO, errorFile.c_str(),
                                               O_WRONLY | O_CREAT | O_TRUNC, 0644);
        else
            ::posix_spawn_file_actions_addopen(&actions_, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    }
    ~ChildOutput() { ::posix_spawn_file_actions_destroy(&actions_); }
    ChildOutput(const ChildOutput&) = delete;
    ChildOutput& operator=(const ChildOutput&) = delete;

    const posix_spawn_file_actions_t* Get() const { return &actions_; }

private:
    posix_spawn_file_actions_t actions_{};
};

double Seconds(const timeval& time)
{
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
}

// An unset PATH gives false, and empty entries are skipped.
bool OnPath(const std::string& program)
{
    const char* path = std::getenv("PATH");
    std::istringstream folders(path ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');)
        if (!folder.empty() && ::access((folder + "/" + program).c_str(), X_OK) == 0) return true;
    return false;
}

}  // namespace

ChildRun RunChild(const std::vector<std::string>& argv, const std::string& errorFile)
{
    std::vector<std::string> arguments = argv;  // posix_spawn takes them writable
    std::vector<char*> pointers;
    // The pointers refer into `arguments`, which must stay unchanged until the spawn; the null
    // after them ends the list.
    for (std::string& argument : arguments) pointers.push_back(argument.data());
    pointers.push_back(nullptr);
    const ChildOutput output(errorFile);

    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    // posix_spawnp returns the error number instead of setting errno. It searches PATH for a name
    // without a slash, which is how plain "valgrind" is found.
    if (const int error = ::posix_spawnp(&pid, pointers[0], output.Get(), nullptr, pointers.data(), environ))
        throw std::runtime_error("cannot start " + argv[0] + ": " + std::strerror(error));
    int status = 0;
    rusage usage{};
    // wait4 reaps this one child and hands over its usage with its status; a wait interrupted by a
    // signal is repeated.
    while (::wait4(pid, &status, 0, &usage) < 0)
        if (errno != EINTR) throw std::runtime_error(std::string("wait4: ") + std::strerror(errno));
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;

    // The raw wait status is reported: on Linux an exit code of 1 shows as 256, a kill by signal 9
    // as 9.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(argv[0] + " failed (wait status " + std::to_string(status) + ")");
    return {elapsed.count(), Seconds(usage.ru_utime) + Seconds(usage.ru_stime), usage.ru_maxrss};
}

std::optional<std::uint64_t> CountInstructions(const std::vector<std::string>& argv, const std::string& scratchFile)
{
    // Checked first because RunChild would throw if valgrind could not be started.
    if (!OnPath("valgrind")) return std::nullopt;
    std::vector<std::string> counted = {"valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null"};
    counted.insert(counted.end(), argv.begin(), argv.end());
    RunChild(counted, scratchFile);
    // callgrind ends with "==PID== Collected : N".
    std::ifstream report(scratchFile);
    // From "==123== Collected : 4500" the text after the marker is parsed, giving 4500. A report
    // without such a line, or one that cannot be opened, ends in the exception below.
    for (std::string line; std::getline(report, line);)
        if (const std::size_t at = line.find("Collected : "); at != std::string::npos)
            return std::stoull(line.substr(at + std::strlen("Collected : ")));
    throw std::runtime_error("callgrind gave no instruction count for " + argv[0]);
}

}  // namespace bench
