#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace rtl {

// Every failure the programs report derives from this type; its what() is the
// German text shown to the user (UTF-8).
class Error : public std::runtime_error {
public:
    explicit Error(const std::string& message) : std::runtime_error(message) {}
    // A failure about one file: "<reason>: <path>". Its message ends in the
    // path and is shown as it stands, since a full stop after the path would
    // read as part of the name.
    Error(std::string_view reason, const std::string& path);

    bool EndsInPath() const noexcept { return endsInPath_; }

private:
    bool endsInPath_ = false;
};

// What a failed file operation met where its code alone does not say it.
enum class IoDetail {
    kNone,
    kMissingFolder,          // code 3: the folder of the path does not exist
    kFolder,                 // code 5: the path names a folder, not a file
    kFolderRefusesNewFile,   // code 5: the file's folder lets no new file be made
};

// A failed file operation. The code follows the run-time library's numbering
// (2 file not found, 3 invalid name or missing folder, 4 too many open files,
// 5 access denied, 100 read past end, 101 disk full), otherwise the operating
// system's own error number.
class IoError : public Error {
public:
    // The run-time library's message for the code.
    explicit IoError(int code, IoDetail detail = IoDetail::kNone);
    int Code() const noexcept { return code_; }
    IoDetail Detail() const noexcept { return detail_; }

    // The same failure with a message that names the file at `path`
    // ("Dateizugriff verweigert: <path>"); a missing folder, a folder for a
    // file, a folder that refuses a new file and a file in use by another
    // program (codes 32 and 33) say so.
    IoError OfFile(const std::string& path) const;

private:
    IoError(int code, IoDetail detail, std::string_view reason, const std::string& path);

    int code_;
    IoDetail detail_;
};

// The German message for an I/O error code ("E/A-Fehler %d" for unknown codes).
std::string IoErrorMessage(int code);

namespace io_code {
inline constexpr int kFileNotFound = 2;
inline constexpr int kInvalidName = 3;
inline constexpr int kTooManyOpenFiles = 4;
inline constexpr int kAccessDenied = 5;
inline constexpr int kSharingViolation = 32;  // the system's own numbers
inline constexpr int kLockViolation = 33;
inline constexpr int kReadPastEnd = 100;
inline constexpr int kDiskFull = 101;
inline constexpr int kInvalidNumber = 106;
}  // namespace io_code

}  // namespace rtl
