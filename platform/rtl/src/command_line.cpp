/*
 * Splits a command line into parameters at blanks outside double quotes, and serves a stored
 * argument list by index, with entry 0 left out of the count.
 */
#include "rtl/command_line.h"

namespace rtl {

namespace {
bool IsBlank(char c)
{
    // Without the cast, UTF-8 bytes from 0x80 up would be negative where char is signed and count
    // as blanks.
    return static_cast<unsigned char>(c) <= ' ';
}
}  // namespace

std::vector<std::string> SplitCommandLine(std::string_view commandLine)
{
    std::vector<std::string> parameters;
    std::size_t i = 0;
    for (;;) {
        while (i < commandLine.size() && IsBlank(commandLine[i])) ++i;
        if (i == commandLine.size()) return parameters;
        std::string parameter;
        bool quoted = false;
        for (; i < commandLine.size() && (quoted || !IsBlank(commandLine[i])); ++i) {
            // Quotes switch the state and are dropped: a"b c"d gives ab cd, and "" alone gives an
            // empty parameter.
            if (commandLine[i] == '"')
                quoted = !quoted;
            else
                parameter += commandLine[i];
        }
        parameters.push_back(std::move(parameter));
    }
}

CommandLine::CommandLine(std::vector<std::string> arguments) : arguments_(std::move(arguments))
{
    // Entry 0 must exist, or Count() would give -1.
    if (arguments_.empty()) arguments_.emplace_back();
}

int CommandLine::Count() const
{
    return static_cast<int>(arguments_.size()) - 1;
}

std::string CommandLine::At(int index) const
{
    if (index < 0 || index > Count()) return {};
    return arguments_[static_cast<std::size_t>(index)];
}

}  // namespace rtl
