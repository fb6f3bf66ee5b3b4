#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace test_support {

// A fresh folder for one test or benchmark run, removed with everything in
// it afterwards.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // UTF-8 paths, as the programs take them: the folder, and `name` inside it.
    std::string Root() const;
    std::string Path(std::string_view name) const;

private:
    std::filesystem::path root_;
};

std::filesystem::path FsPath(const std::string& utf8Path);
std::string ReadBytes(const std::string& utf8Path);
void WriteBytes(const std::string& utf8Path, std::string_view bytes);

}  // namespace test_support
