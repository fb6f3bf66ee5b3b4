#pragma once

#include "win32/form_description.h"

namespace quindle {

// The layout of the hosts update window.
const win32::FormDescription& Form1Description();

}  // namespace quindle
