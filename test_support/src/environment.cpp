#include "test_support/environment.h"

#include <cstdlib>

#ifdef _WIN32
#include <windows.h>
#endif

namespace test_support {

namespace {

// The programs read the environment through the operating system, so the
// change goes there (on Windows the C runtime keeps a copy of its own).
void Set(const std::string& name, const std::optional<std::string>& value)
{
#ifdef _WIN32
    SetEnvironmentVariableA(name.c_str(), value ? value->c_str() : nullptr);
#else
    if (value)
        ::setenv(name.c_str(), value->c_str(), 1);
    else
        ::unsetenv(name.c_str());
#endif
}

std::optional<std::string> Get(const std::string& name)
{
#ifdef _WIN32
    const DWORD size = GetEnvironmentVariableA(name.c_str(), nullptr, 0);
    if (size == 0) return std::nullopt;
    std::string value(size, '\0');
    value.resize(GetEnvironmentVariableA(name.c_str(), value.data(), size));
    return value;
#else
    const char* value = std::getenv(name.c_str());
    return value ? std::optional<std::string>(value) : std::nullopt;
#endif
}

}  // namespace

ScopedEnvironment::ScopedEnvironment(std::string name, const std::optional<std::string>& value)
    : name_(std::move(name)), previous_(Get(name_))
{
    Set(name_, value);
}

ScopedEnvironment::~ScopedEnvironment()
{
    Set(name_, previous_);
}

bool InContinuousIntegration()
{
    return Get("CI") == "true";
}

}  // namespace test_support
