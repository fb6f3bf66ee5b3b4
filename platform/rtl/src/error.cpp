#include "rtl/error.h"

namespace rtl {

IoError::IoError(int code) : Error(IoErrorMessage(code)), code_(code) {}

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
