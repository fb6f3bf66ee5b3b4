#include "quindle/core/rewrite_run.h"

#include "quindle/core/hosts_file.h"

namespace quindle {

bool RewriteRun::Rewrite()
{
    lastFailed_ = true;  // stays so when the rewrite throws
    lastFailed_ = !RewriteHostsFile();
    return !lastFailed_;
}

int RewriteRun::ExitCode() const
{
    return lastFailed_ ? 1 : 0;
}

}  // namespace quindle
