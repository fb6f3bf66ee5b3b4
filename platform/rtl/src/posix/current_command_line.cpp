/*
 * Builds the process's command line once, on first use, from the argument list Linux keeps under
 * /proc.
 */
#include <fstream>
#include <iterator>

#include "rtl/command_line.h"

namespace rtl {

const CommandLine& CommandLine::Current()
{
    static const CommandLine current = [] {
        // The kernel keeps the arguments NUL-separated, exactly as given.
        std::ifstream file("/proc/self/cmdline", std::ios::binary);
        const std::string all{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        std::vector<std::string> arguments;
        // The NUL ends an argument, so "a\0\0b\0" yields "a", "" and "b": empty arguments survive,
        // and none is added after the last.
        for (std::size_t start = 0; start < all.size();) {
            const std::size_t end = all.find('\0', start);
            arguments.push_back(all.substr(start, end - start));
            start = end == std::string::npos ? all.size() : end + 1;
        }
        return CommandLine(std::move(arguments));
    }();
    return current;
}

}  // namespace rtl
