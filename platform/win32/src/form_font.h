#pragma once

#include "win32/form_description.h"
#include "win32/unique_handles.h"

namespace win32 {

// The form's font at `dpi`: the described face where the system has it,
// the system's dialog font otherwise.
UniqueFont CreateFormFont(const FontDescription& description, UINT dpi);

}  // namespace win32
