#pragma once

#include <cstddef>
#include <string>
#include <variant>

#ifdef _WIN32
using OsHandle = void*;
#else
using OsHandle = int;
#endif

namespace rtl {

// Why no new file was made under a name.
enum class NoNewFile {
    kNameTaken,     // something of that name is there
    kAccessDenied,  // the system refused it: the folder lets no new file be made
};

// An open file of the operating system. Every failure becomes an IoError.
class OsFile {
public:
    static OsFile OpenForReading(const std::string& path);
    static OsFile CreateForWriting(const std::string& path);  // creates or empties
    // The new file, or why there is none; any other failure is an IoError.
    static std::variant<OsFile, NoNewFile> CreateNew(const std::string& path);

    OsFile(OsFile&& other) noexcept;
    OsFile& operator=(OsFile&&) = delete;
    OsFile(const OsFile&) = delete;
    OsFile& operator=(const OsFile&) = delete;
    ~OsFile();  // releases the handle without reporting

    std::size_t Read(char* buffer, std::size_t size);  // 0 at the end
    std::size_t SizeHint() const;  // the size of a plain file; 0 when unknown
    void Write(const char* data, std::size_t size);    // all of it, or IoError
    void FlushToDisk();                                 // past the system's caches
    void Close();                                       // checked

private:
    explicit OsFile(OsHandle handle) : handle_(handle) {}
    OsHandle handle_;
};

}  // namespace rtl
