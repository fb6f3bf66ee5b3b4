#pragma once

#include <string_view>

namespace velmora {

// The VBScript both unattended styles put in their head to report a user
// they did not update: one line with the user's line in the list, its
// distinguished name as the list holds it, and why. The script counts
// failures in `failedUsers`, a user named on several lines once. The texts
// are ANSI.
inline constexpr std::string_view kFailureReportScript[] = {
    "' Meldet einen Benutzer, der nicht aktualisiert wurde, mit seiner Zeile in",
    "' der Benutzerliste, seinem Distinguished Name und dem Grund.",
    "Sub ReportFailure(listLine, distinguishedName, reason)",
    "    failedUsers = failedUsers + 1",
    "    ReportLine listLine, distinguishedName, reason",
    "End Sub",
    "",
    "' Meldet eine weitere Zeile eines Benutzers, der schon als Fehler gez\xe4hlt ist.",
    "Sub ReportLine(listLine, distinguishedName, reason)",
    "    WScript.Echo \"Fehler in Zeile \" & listLine & \" (\" & distinguishedName & \"): \" & reason",
    "End Sub",
    "",
    "' Der Fehler in Err: seine Beschreibung auf einer Zeile und seine Nummer.",
    "Function ErrorText()",
    "    ErrorText = Trim(Replace(Replace(Err.Description, vbCr, \" \"), vbLf, \" \"))",
    "    If Len(ErrorText) = 0 Then ErrorText = \"Unbekannter Fehler.\"",
    "    ErrorText = ErrorText & \" (0x\" & Right(\"0000000\" & Hex(Err.Number), 8) & \")\"",
    "End Function",
    "",
};

// The script's exit code: 0 when no user failed, else 1.
inline constexpr std::string_view kExitByFailuresScript[] = {
    "If failedUsers = 0 Then WScript.Quit 0",
    "WScript.Quit 1",
};

}  // namespace velmora
