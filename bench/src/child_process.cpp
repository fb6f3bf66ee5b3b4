#include "child_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <stdexcept>

extern char** environ;

namespace bench {

namespace {

// The child's standard output (the converter's success line) goes nowhere.
class DiscardOutput {
public:
    DiscardOutput()
    {
        ::posix_spawn_file_actions_init(&actions_);
        ::posix_spawn_file_actions_addopen(&actions_, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    }
    ~DiscardOutput() { ::posix_spawn_file_actions_destroy(&actions_); }
    DiscardOutput(const DiscardOutput&) = delete;
    DiscardOutput& operator=(const DiscardOutput&) = delete;

    const posix_spawn_file_actions_t* Get() const { return &actions_; }

private:
    posix_spawn_file_actions_t actions_{};
};

}  // namespace

ChildRun RunChild(const std::vector<std::string>& argv)
{
    std::vector<std::string> arguments = argv;  // posix_spawn takes them writable
    std::vector<char*> pointers;
    for (std::string& argument : arguments) pointers.push_back(argument.data());
    pointers.push_back(nullptr);
    const DiscardOutput output;

    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (const int error = ::posix_spawn(&pid, pointers[0], output.Get(), nullptr, pointers.data(), environ))
        throw std::runtime_error("cannot start " + argv[0] + ": " + std::strerror(error));
    int status = 0;
    rusage usage{};
    while (::wait4(pid, &status, 0, &usage) < 0)
        if (errno != EINTR) throw std::runtime_error(std::string("wait4: ") + std::strerror(errno));
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;

    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(argv[0] + " failed (wait status " + std::to_string(status) + ")");
    return {elapsed.count(), usage.ru_maxrss};
}

ChildRun BestOf(int runs, const std::vector<std::string>& argv)
{
    ChildRun best = RunChild(argv);
    for (int run = 1; run < runs; ++run) {
        const ChildRun next = RunChild(argv);
        best.seconds = std::min(best.seconds, next.seconds);
        best.maxRssKiB = std::max(best.maxRssKiB, next.maxRssKiB);
    }
    return best;
}

}  // namespace bench
