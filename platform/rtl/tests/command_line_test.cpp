#include "rtl/command_line.h"

#include <gtest/gtest.h>

namespace {

using Parameters = std::vector<std::string>;

TEST(SplitCommandLine, BlanksSeparateAndQuotesGroupWithoutEscapes)
{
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
    EXPECT_EQ(commandLine.Count(), 2);
    EXPECT_EQ(commandLine.At(0), "C:\\q.exe");
    EXPECT_EQ(commandLine.At(2), "x");
    EXPECT_EQ(commandLine.At(3), "");
    EXPECT_EQ(commandLine.At(-1), "");
    EXPECT_EQ(rtl::CommandLine({}).Count(), 0);
}

TEST(CommandLine, CurrentNamesThisProgramFirst)
{
    const rtl::CommandLine& current = rtl::CommandLine::Current();
    EXPECT_GE(current.Count(), 0);
    EXPECT_NE(current.At(0).find("rtl_tests"), std::string::npos) << current.At(0);
}

}  // namespace
