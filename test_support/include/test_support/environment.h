#pragma once

#include <optional>
#include <string>

namespace test_support {

// Sets (or, with no value, removes) an environment variable for the object's
// lifetime and restores the earlier state afterwards.
class ScopedEnvironment {
public:
    ScopedEnvironment(std::string name, const std::optional<std::string>& value);
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    std::string name_;
    std::optional<std::string> previous_;
};

// True when the tests run in continuous integration (CI=true), where a
// missing precondition is an error rather than a reason to skip.
bool InContinuousIntegration();

}  // namespace test_support
