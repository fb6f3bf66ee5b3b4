/*
 * Gives tests a temporary folder that lives as long as its object, and reads and writes whole
 * files as raw bytes. Paths cross the interface as UTF-8 strings: FsPath turns them into
 * filesystem paths on the way in, Utf8 turns them back on the way out.
 */
#include "test_support/files.h"

#include <fstream>
#include <iterator>
#include <chrono>
#include <stdexcept>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace test_support {

namespace fs = std::filesystem;

namespace {
unsigned long CurrentProcessId()
{
#ifdef _WIN32
    return GetCurrentProcessId();
#else
    return static_cast<unsigned long>(::getpid());
#endif
}

std::string Utf8(const fs::path& path)
{
    // u8string gives UTF-8 on every platform, where string() would use the ANSI code page on
    // Windows.
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}
}  // namespace

TempDir::TempDir()
{
    // Unique across test programs running side by side: the process id, a
    // count within the process, and the clock.
    static int created = 0;
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    root_ = fs::temp_directory_path() / ("standort-test-" + std::to_string(CurrentProcessId()) + "-" +
                                         std::to_string(++created) + "-" + std::to_string(now));
    // False means that the folder was there already. It must not be taken over, as the destructor
    // would delete somebody else's files.
    if (!fs::create_directories(root_)) throw std::runtime_error("temporary folder exists: " + Utf8(root_));
    // Readable by everybody, so a test may act as an unprivileged user inside.
    fs::permissions(root_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                               fs::perms::others_read | fs::perms::others_exec);
}

TempDir::~TempDir()
{
    // The overload with an error code reports a failed removal here instead of throwing out of a
    // destructor.
    std::error_code ignored;
    fs::remove_all(root_, ignored);
}

std::string TempDir::Root() const
{
    return Utf8(root_);
}

std::string TempDir::Path(std::string_view name) const
{
    // The name must be relative: joining an absolute path would drop root_.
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
    // One check is enough for opening and writing, since a stream that failed to open stays
    // failed.
    if (!file) throw std::runtime_error("cannot write " + utf8Path);
}

}  // namespace test_support
