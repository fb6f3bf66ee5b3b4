/*
 * Checks the retries with a fake start that fails a set number of times, then the error text, and
 * last RunOnHost with real commands, which needs Wine and its host.
 */
#include "wine_host.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <stdexcept>
#include <string>

namespace {

using std::chrono::milliseconds;

// An attempt that fails with `error` the first `failures` times.
struct FlakyStart {
    int failures;
    unsigned long error;
    int calls = 0;
    unsigned long operator()() { return ++calls <= failures ? error : 0ul; }
};

TEST(StartWithRetriesTest, AStartThatFailsForAWhileIsTriedUntilItSucceeds)
{
    FlakyStart start{3, ERROR_NOT_ENOUGH_MEMORY};
    // std::function would copy the object and count calls in the copy; std::ref keeps the count in
    // `start`.
    test_support::StartWithRetries(std::ref(start), std::chrono::minutes(2));
    // Three failures and one success, after pauses of 50, 100 and 200 ms.
    EXPECT_EQ(start.calls, 4);
}

TEST(StartWithRetriesTest, AStartThatKeepsFailingReportsTheLastErrorCodeWhenTheBoundIsOver)
{
    FlakyStart start{1000000, ERROR_FILE_NOT_FOUND};
    try {
        test_support::StartWithRetries(std::ref(start), milliseconds(2000));
        FAIL() << "no exception";
    } catch (const std::runtime_error& error) {
        // rfind from position 0 can match only at the start. The text after the number is left
        // open, since it comes from the system.
        EXPECT_EQ(std::string(error.what()).rfind("cannot start a host program (error 2", 0), 0u) << error.what();
    }
    EXPECT_GE(start.calls, 2);  // tried again within the bound
}

TEST(ErrorTextTest, GivesTheNumberAndTheSystemsText)
{
    const std::string text = test_support::ErrorText(ERROR_ACCESS_DENIED);
    EXPECT_EQ(text.rfind("error 5: ", 0), 0u) << text;
    EXPECT_GT(text.size(), std::string("error 5: ").size());
    EXPECT_NE(text.back(), '\n');
}

TEST(RunOnHostTest, GivesTheHostCommandsExitStatus)
{
    EXPECT_EQ(test_support::RunOnHost("true"), 0);
    // The inner sh takes the exit, so the script around it goes on and can write the 3.
    EXPECT_EQ(test_support::RunOnHost("sh -c 'exit 3'"), 3);
}

}  // namespace
