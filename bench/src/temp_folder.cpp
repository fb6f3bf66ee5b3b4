#include "temp_folder.h"

#include <random>
#include <string>
#include <system_error>

namespace bench {

TempFolder::TempFolder()
{
    // A random name, tried until one is free: create_directory is false only
    // when the folder exists already, and throws on any other failure.
    std::random_device random;
    const std::filesystem::path temp = std::filesystem::temp_directory_path();
    do {
        path_ = temp / ("velmora-bench-" + std::to_string(random()));
    } while (!std::filesystem::create_directory(path_));
}

TempFolder::~TempFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace bench
