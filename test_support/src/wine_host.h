#pragma once
// Host programs started from a Windows test under Wine, for what only the
// host can do (file attributes, mounts).

#include <functional>
#include <string>

namespace test_support {

// The host's path of a Windows path.
std::wstring HostPath(const std::string& path);

// Runs `commandLine` (a host program and its arguments) on the host.
void RunOnHost(const std::wstring& commandLine);

// start /wait does not always wait for a host program, so callers wait for
// its effect: asks `done` every 50 ms for up to 30 s (a busy machine), and
// says whether it came; the caller fails with what it waited for.
bool WaitFor(const std::function<bool()>& done);

}  // namespace test_support
