#pragma once

namespace quindle {

// A run of the program as whoever started it sees it: the rewrites of the
// hosts file it tried, and the exit code they give. 0 when the last rewrite
// wrote the file, or when none was tried (the user ended without OK); 1 when
// the last one failed or found no hosts file, so that a logon script or a
// scheduled task learns of it.
class RewriteRun {
public:
    // RewriteHostsFile(), noting how it ended; its errors pass through.
    bool Rewrite();
    int ExitCode() const;

private:
    bool lastFailed_ = false;
};

}  // namespace quindle
