#pragma once

#include <memory>

#include "win32/control.h"
#include "win32/form_description.h"

namespace win32 {

// The control a description row asks for, created as a child of `parent`.
std::unique_ptr<Control> CreateControl(const ControlDescription& description, HWND parent, int id);

}  // namespace win32
