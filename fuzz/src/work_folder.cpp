/*
 * Gives the fuzzer one temporary folder per process, and writes and reads whole files in binary,
 * so that no line break is changed on the way. Failures go to Require, except when the folder is
 * removed.
 */
#include "work_folder.h"

#include <stdlib.h>

#include <fstream>
#include <iterator>

#include "require.h"

namespace fuzz {

WorkFolder::WorkFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "import-write-fuzzer-XXXXXX").string();
    // mkdtemp puts the folder's real name over the X's in place, so pattern is the path
    // afterwards.
    Require(::mkdtemp(pattern.data()) != nullptr, "the work folder can be made");
    root_ = pattern;
}

WorkFolder::~WorkFolder()
{
    // With an error code remove_all doesn't throw a filesystem error out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
}

const WorkFolder& WorkFolder::Instance()
{
    static const WorkFolder folder;
    return folder;
}

std::string WorkFolder::Path(std::string_view name) const
{
    return (root_ / name).string();
}

void WriteFile(const std::string& path, std::string_view bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Flushed before the test, since a write may still sit in the buffer; a failed open shows here
    // too.
    Require(static_cast<bool>(file.flush()), "the input file can be written");
}

std::string ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    Require(static_cast<bool>(file), "the script can be read back");
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

}  // namespace fuzz
