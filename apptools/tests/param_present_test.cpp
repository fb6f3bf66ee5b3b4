/*
 * Checks the parameter search with a table of command lines, each paired with a text and the
 * expected answer, and with one command line that holds nothing but a program path.
 */
#include "apptools/param_present.h"

#include <gtest/gtest.h>

namespace {

// Puts a program path in front, so that the given parameters start at index 1, where the search
// begins.
rtl::CommandLine Parameters(std::vector<std::string> parameters)
{
    parameters.insert(parameters.begin(), "C:\\Tools\\quindle.exe");
    return rtl::CommandLine(std::move(parameters));
}

struct Question {
    std::vector<std::string> parameters;
    const char* text;
    bool present;
};

TEST(ParamPresent, TestsContainmentWithCaseToldApart)
{
    const Question table[] = {
        {{"/go", "/check"}, "/go", true},
        {{"/go", "/check"}, "/check", true},
        {{"/GO"}, "/go", false},
        {{"/good"}, "/go", true},
        {{"x/go"}, "/go", true},
        {{"/go:now"}, "/go", true},
        {{"/checkx"}, "/check", true},
        {{"/chec"}, "/check", false},
        {{}, "/go", false},
        {{"/go"}, "", false},
        {{"a", "b", "c/check"}, "/check", true},
    };
    for (const auto& [parameters, text, present] : table)
        EXPECT_EQ(apptools::ParamPresent(text, Parameters(parameters)), present) << text;
}

TEST(ParamPresent, NeverLooksAtTheProgramPath)
{
    // The path contains the text, so a search that started at index 0 would return true.
    const rtl::CommandLine commandLine({"C:\\go\\quindle.exe"});
    EXPECT_FALSE(apptools::ParamPresent("go", commandLine));
}

}  // namespace
