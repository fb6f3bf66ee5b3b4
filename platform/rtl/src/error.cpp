/*
 * Turns I/O error codes into German messages, with or without a path. An IoError first carries the
 * text for its code alone; OfFile builds a second one with the same code and detail, whose text is
 * the more specific reason followed by the path.
 */
#include "rtl/error.h"

namespace rtl {

namespace {

// Why a file failed, for a message that names it.
std::string Reason(int code, IoDetail detail)
{
    // The detail wins over the code: code 5 with kFolder reads "Das ist ein Ordner, keine Datei",
    // not "Dateizugriff verweigert".
    switch (detail) {
    case IoDetail::kMissingFolder: return "Der Ordner existiert nicht";
    case IoDetail::kFolder: return "Das ist ein Ordner, keine Datei";
    case IoDetail::kFolderRefusesNewFile: return "Der Ordner lässt keine neue Datei zu";
    case IoDetail::kNone: break;
    }
    // IoErrorMessage has no text of its own for 32 and 33, so a file in use would otherwise read
    // "E/A-Fehler 32".
    if (code == io_code::kSharingViolation || code == io_code::kLockViolation)
        return "Die Datei wird von einem anderen Programm verwendet";
    return IoErrorMessage(code);
}

}  // namespace

Error::Error(std::string_view reason, const std::string& path)
    : std::runtime_error(std::string(reason) + ": " + path), endsInPath_(true)
{
}

IoError::IoError(int code, IoDetail detail) : Error(IoErrorMessage(code)), code_(code), detail_(detail) {}

IoError::IoError(int code, IoDetail detail, std::string_view reason, const std::string& path)
    : Error(reason, path), code_(code), detail_(detail)
{
}

IoError IoError::OfFile(const std::string& path) const
{
    return IoError(code_, detail_, Reason(code_, detail_), path);
}

std::string IoErrorMessage(int code)
{
    switch (code) {
    case io_code::kFileNotFound: return "Datei nicht gefunden";
    case io_code::kInvalidName: return "Ungültiger Dateiname";
    case io_code::kTooManyOpenFiles: return "Zu viele geöffnete Dateien";
    case io_code::kAccessDenied: return "Dateizugriff verweigert";
    case io_code::kReadPastEnd: return "Versuch hinter dem Dateiende zu lesen";
    case io_code::kDiskFull: return "Zu wenig Speicherplatz";
    case io_code::kInvalidNumber: return "Ungültige numerische Eingabe";
    default: return "E/A-Fehler " + std::to_string(code);
    }
}

}  // namespace rtl
