#pragma once

#include <windows.h>

namespace win32 {

// The messages a form's window takes beyond the system's, each with a number
// of its own.

// Runs the next of the form's posted actions (Form::PostAction).
inline constexpr UINT kRunPostedAction = WM_APP + 1;
// Sent by a control whose fitting height may have changed (its text did): the
// form lays out its aligned controls again.
inline constexpr UINT kFittingHeightChanged = WM_APP + 2;

}  // namespace win32
