#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace rtl {

// Splits a command line the way the programs' parameters are counted: blanks
// (characters up to the space) separate parameters, double quotes group a run
// and are dropped, and a backslash is an ordinary character.
std::vector<std::string> SplitCommandLine(std::string_view commandLine);

// The program's parameters: index 0 is the program's path, 1 to Count() the
// parameters given.
class CommandLine {
public:
    explicit CommandLine(std::vector<std::string> arguments);

    // This process's command line (on Windows from the raw command line).
    static const CommandLine& Current();

    int Count() const;
    // Empty when `index` lies outside 0 to Count().
    std::string At(int index) const;

private:
    std::vector<std::string> arguments_;
};

}  // namespace rtl
