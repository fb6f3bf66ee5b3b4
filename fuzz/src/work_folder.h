#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace fuzz {

// A private temporary folder for the fuzzer's files, made on first use and
// removed when the process ends normally.
class WorkFolder {
public:
    static const WorkFolder& Instance();
    ~WorkFolder();
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;

    std::string Path(std::string_view name) const;

private:
    WorkFolder();
    std::filesystem::path root_;
};

void WriteFile(const std::string& path, std::string_view bytes);
std::string ReadFile(const std::string& path);

}  // namespace fuzz
