#include "test_support/files.h"

#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

namespace test_support {

namespace fs = std::filesystem;

namespace {
std::string Utf8(const fs::path& path)
{
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}
}  // namespace

TempDir::TempDir()
{
    std::random_device random;
    root_ = fs::temp_directory_path() / ("standort-test-" + std::to_string(random()) + std::to_string(random()));
    fs::create_directories(root_);
    // Readable by everybody, so a test may act as an unprivileged user inside.
    fs::permissions(root_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                               fs::perms::others_read | fs::perms::others_exec);
}

TempDir::~TempDir()
{
    std::error_code ignored;
    fs::remove_all(root_, ignored);
}

std::string TempDir::Root() const
{
    return Utf8(root_);
}

std::string TempDir::Path(std::string_view name) const
{
    return Utf8(root_ / FsPath(std::string(name)));
}

fs::path FsPath(const std::string& utf8Path)
{
    return fs::path(std::u8string(utf8Path.begin(), utf8Path.end()));
}

std::string ReadBytes(const std::string& utf8Path)
{
    std::ifstream file(FsPath(utf8Path), std::ios::binary);
    if (!file) throw std::runtime_error("cannot read " + utf8Path);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::string& utf8Path, std::string_view bytes)
{
    std::ofstream file(FsPath(utf8Path), std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!file) throw std::runtime_error("cannot write " + utf8Path);
}

}  // namespace test_support
