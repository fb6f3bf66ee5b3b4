#pragma once
// Host programs started from a Windows test under Wine, for what only the
// host can do (file attributes, mounts).

#include <chrono>
#include <functional>
#include <string>

namespace test_support {

// The host's path (UTF-8) of a Windows path.
std::string HostPath(const std::string& path);

// `text` as one word for the host's shell, whatever it holds.
std::string ShellWord(const std::string& text);

// "error N: the system's text" for a system error code.
std::string ErrorText(unsigned long error);

// Calls `attempt` (0 once it started something, else the system's error
// code) until it succeeds, backing off between tries, as long as `bound`
// allows; then throws with the last error code.
void StartWithRetries(const std::function<unsigned long()>& attempt, std::chrono::milliseconds bound);

// Runs `command` (a line for the host's /bin/sh) on the host, waits until it
// has ended and gives its exit status. start.exe does not wait for a host
// program, so the command leaves its status in a file of its own, outside
// every folder a test works in. Throws when it does not start, or
// does not end within two minutes.
int RunOnHost(const std::string& command);

// RunOnHost for a destructor that undoes what a test set up: a command that
// fails or does not end fails the running test instead of throwing.
void UndoOnHost(const std::string& command) noexcept;

}  // namespace test_support
