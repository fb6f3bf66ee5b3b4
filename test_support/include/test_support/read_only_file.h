#pragma once

#include <string>

namespace test_support {

// Linux only. Gives a file read-only permissions while the object lives.
// Root would write it all the same, so for root the process's file access is
// checked as the user nobody meanwhile (setfsuid): the test then meets the
// permissions as an administrator without special rights would.
class ReadOnlyFile {
public:
    explicit ReadOnlyFile(std::string path);
    ~ReadOnlyFile();
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

private:
    std::string path_;
    bool asNobody_ = false;
};

}  // namespace test_support
