/*
 * Checks how a command line is split into parameters, how CommandLine counts and reads them, and
 * that Current agrees with what main() received.
 */
#include "rtl/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Parameters = std::vector<std::string>;

TEST(SplitCommandLine, BlanksSeparateAndQuotesGroupWithoutEscapes)
{
    // Quotes only switch grouping on and off and are dropped: a"b c"d is one parameter, "" is an
    // empty one, and a quote left open takes the rest. A backslash is an ordinary character even
    // before a quote, so a\"b c" gives a\b c.
    const std::pair<const char*, Parameters> table[] = {
        {"", {}},
        {"   \t ", {}},
        {"prog.exe", {"prog.exe"}},
        {"prog.exe /go /check", {"prog.exe", "/go", "/check"}},
        {"  prog.exe\t/go  ", {"prog.exe", "/go"}},
        {"\"C:\\Program Files\\q.exe\" /go", {"C:\\Program Files\\q.exe", "/go"}},
        {"p a\"b c\"d", {"p", "ab cd"}},
        {"p \"\"", {"p", ""}},
        {"p \"unclosed rest", {"p", "unclosed rest"}},
        {"p C:\\dir\\ \"x\"", {"p", "C:\\dir\\", "x"}},
        {"p a\\\"b c\"", {"p", "a\\b c"}},
    };
    for (const auto& [line, parameters] : table) EXPECT_EQ(rtl::SplitCommandLine(line), parameters) << line;
}

TEST(CommandLine, CountsParametersAfterTheProgramAndReadsEmptyOutsideThem)
{
    const rtl::CommandLine commandLine({"C:\\q.exe", "/go", "x"});
    // Three entries count as two, because index 0 is the program. An index outside the list,
    // negative or too large, reads as empty.
    EXPECT_EQ(commandLine.Count(), 2);
    EXPECT_EQ(commandLine.At(0), "C:\\q.exe");
    EXPECT_EQ(commandLine.At(2), "x");
    EXPECT_EQ(commandLine.At(3), "");
    EXPECT_EQ(commandLine.At(-1), "");
    // Without even a program the count is 0, not -1.
    EXPECT_EQ(rtl::CommandLine({}).Count(), 0);
}

TEST(CommandLine, CurrentNamesThisProgramFirstThenTheParametersItWasGiven)
{
    // The parameters as main() received them, kept by the test framework
    // (natively CTest passes each case's filter; under Wine there are none).
    const std::vector<std::string> argv = testing::internal::GetArgvs();
    const rtl::CommandLine& current = rtl::CommandLine::Current();
    // Only part of the path is compared, since its folder and extension depend on the build.
    EXPECT_NE(current.At(0).find("rtl_tests"), std::string::npos) << current.At(0);
    // Has to stop the test on failure, as the loop below uses Count() to index argv.
    ASSERT_EQ(current.Count() + 1, static_cast<int>(argv.size()));
    for (int i = 1; i <= current.Count(); ++i) EXPECT_EQ(current.At(i), argv[static_cast<std::size_t>(i)]) << i;
}

}  // namespace
