#pragma once

namespace velmora {

// Where the user list and the script are unless the user names other paths.
inline constexpr const char* kDefaultUserListPath = "d:\\transfer\\benutzer.csv";
inline constexpr const char* kDefaultScriptPath = "d:\\transfer\\velmora.vbs";
// velmora-cli --powershell's script, beside the VBScript.
inline constexpr const char* kDefaultPowerShellScriptPath = "d:\\transfer\\velmora.ps1";

}  // namespace velmora
