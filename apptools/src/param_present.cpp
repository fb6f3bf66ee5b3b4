/*
 * Searches the parameters in order and stops at the first hit.
 */
#include "apptools/param_present.h"

namespace apptools {

bool ParamPresent(std::string_view text, const rtl::CommandLine& commandLine)
{
    // find() would match an empty text in any string.
    if (text.empty()) return false;
    for (int index = 1; index <= commandLine.Count(); ++index)
        if (commandLine.At(index).find(text) != std::string::npos) return true;
    return false;
}

}  // namespace apptools
