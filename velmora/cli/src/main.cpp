#include <cstdio>

#include "rtl/command_line.h"
#include "rtl/console.h"
#include "velmora/cli/converter.h"

int main()
{
    // The parameters come from the platform's own command-line rules, not argv.
    const velmora::ConverterResult result = velmora::RunConverter(rtl::CommandLine::Current());
    rtl::WriteOutput(stdout, result.output);
    rtl::WriteOutput(stderr, result.error);
    return result.exitCode;
}
