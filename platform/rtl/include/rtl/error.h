#pragma once

#include <stdexcept>
#include <string>

namespace rtl {

// Every failure the programs report derives from this type; its what() is the
// German text shown to the user (UTF-8).
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A failed file operation. The code follows the run-time library's numbering
// (2 file not found, 3 invalid name or missing folder, 4 too many open files,
// 5 access denied, 100 read past end, 101 disk full), otherwise the operating
// system's own error number.
class IoError : public Error {
public:
    explicit IoError(int code);
    int Code() const noexcept { return code_; }

private:
    int code_;
};

// The German message for an I/O error code ("E/A-Fehler %d" for unknown codes).
std::string IoErrorMessage(int code);

namespace io_code {
inline constexpr int kFileNotFound = 2;
inline constexpr int kInvalidName = 3;
inline constexpr int kTooManyOpenFiles = 4;
inline constexpr int kAccessDenied = 5;
inline constexpr int kReadPastEnd = 100;
inline constexpr int kDiskFull = 101;
inline constexpr int kInvalidNumber = 106;
}  // namespace io_code

}  // namespace rtl
