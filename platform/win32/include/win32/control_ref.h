#pragma once

#include <cstddef>
#include <string_view>

#include "win32/control_kinds.h"
#include "win32/form_description.h"

namespace win32 {

namespace unresolved {
// Declared only. A ControlRef that cannot be resolved calls one of them, so
// the program does not build, and the compiler's message names the reason.
void NoControlOfThisNameInTheDescription();
void TheControlIsNotOfTheReferencedClass();
}  // namespace unresolved

// A form's control, named in the form's description, as a T: resolved when
// the program is built, so a name the description lacks, or a control the
// layer does not create as a T, stops the build. Declare it constexpr beside
// the description, which must be a constant with static storage too; the
// form hands out the control with Form::Get.
template <class T>
class ControlRef {
public:
    consteval ControlRef(const FormDescription& form, std::string_view name)
    {
        for (std::size_t i = 0; i < form.controls.size(); ++i) {
            if (form.controls[i].name != name) continue;
            if (!IsCreatedAs<T>(form.controls[i].kind)) unresolved::TheControlIsNotOfTheReferencedClass();
            index_ = i;
            row_ = &form.controls[i];
            return;
        }
        unresolved::NoControlOfThisNameInTheDescription();
    }

private:
    friend class Form;

    std::size_t index_ = 0;
    const ControlDescription* row_ = nullptr;  // tells a form whether the reference is to its control
};

}  // namespace win32
