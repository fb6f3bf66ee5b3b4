#pragma once
// What a test needs from the machine (root for a mount, say) and does not
// find there. In CI that fails the test, since a skipped case would pass
// unseen; elsewhere the test is skipped with the reason printed.

#include <gtest/gtest.h>

#include "test_support/environment.h"

// Used as a statement in a test's body: ends the test when `available` is
// false, failing in CI and skipping elsewhere, with `reason` (streamed) given.
#define REQUIRE_PRECONDITION(available, reason)                                 \
    if (available) {                                                            \
    } else if (test_support::InContinuousIntegration())                         \
        GTEST_FAIL() << "precondition missing in CI (CI=true): " << reason;    \
    else                                                                        \
        GTEST_SKIP() << "precondition missing: " << reason
