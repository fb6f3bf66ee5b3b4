#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "test_support/environment.h"
#include "test_support/files.h"

// A Windows folder of its own, with the hosts file's folders in it; the
// hosts file itself only when a test writes it.
class HostsFile : public testing::Test {
protected:
    HostsFile() { std::filesystem::create_directories(test_support::FsPath(EtcFolder())); }

    std::string EtcFolder() const { return dir_.Path("system32/drivers/etc"); }
    std::string HostsPath() const { return dir_.Path("system32/drivers/etc/hosts"); }

    test_support::TempDir dir_;
    test_support::ScopedEnvironment windir_{"windir", dir_.Root()};
};
