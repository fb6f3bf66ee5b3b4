#pragma once
// Host programs started from a Windows test under Wine, for what only the
// host can do (file attributes, mounts).

#include <string>

namespace test_support {

// The host's path (UTF-8) of a Windows path.
std::string HostPath(const std::string& path);

// `text` as one word for the host's shell, whatever it holds.
std::string ShellWord(const std::string& text);

// Runs `command` (a line for the host's /bin/sh) on the host, waits until it
// has ended and gives its exit status. start.exe does not wait for a host
// program, so the command leaves its status in a file of its own, outside
// every folder a test works in. Throws when it does not end within 30 s.
int RunOnHost(const std::string& command);

// RunOnHost for a destructor that undoes what a test set up: a command that
// fails or does not end fails the running test instead of throwing.
void UndoOnHost(const std::string& command) noexcept;

}  // namespace test_support
