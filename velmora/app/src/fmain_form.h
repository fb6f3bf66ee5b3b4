#pragma once

#include "win32/form_description.h"

namespace velmora {

// The layout of the directory update window.
const win32::FormDescription& FmainDescription();

// The filter of the dialog `Open`.
inline constexpr const char* kUserListFilter = "CSV-Dateien|*.csv|Alle Dateien|*.*";

}  // namespace velmora
