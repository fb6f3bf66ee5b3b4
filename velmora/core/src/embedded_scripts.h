#pragma once

#include <string_view>

namespace velmora {

// The bytes of a script file of the sources (powershell/update_script.ps1,
// vbscript/*.vbs), as the build put them into the program: the scripts'
// fixed texts are kept as scripts of their own, so they can be read and
// checked as such. `fileName` is the file's name without its folder. Throws
// std::logic_error for a file that is not embedded.
std::string_view EmbeddedScript(std::string_view fileName);

}  // namespace velmora
