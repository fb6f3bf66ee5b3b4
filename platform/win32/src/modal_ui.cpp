/*
 * Selects the ModalUi in use: the native one, or the replacement set by a living ScopedModalUi.
 */
#include "win32/modal_ui.h"

#include "native_modal_ui.h"
#include "rtl/wide_text.h"

namespace win32 {

namespace {
ModalUi* replacement = nullptr;
}  // namespace

ModalUi& ModalUi::Current()
{
    static NativeModalUi native;
    return replacement ? *replacement : native;
}

ScopedModalUi::ScopedModalUi(ModalUi& replacementUi) : previous_(replacement)
{
    replacement = &replacementUi;
}

ScopedModalUi::~ScopedModalUi()
{
    // Scopes may nest, but must end in reverse order to restore the right one.
    replacement = previous_;
}

std::wstring WindowsFileFilter(std::string_view filter)
{
    std::wstring wide = rtl::Utf8ToWide(filter);
    for (wchar_t& character : wide)
        if (character == L'|') character = L'\0';
    // The list ends with an empty string: "A|*.a" becomes "A\0*.a\0\0".
    wide.push_back(L'\0');
    wide.push_back(L'\0');
    return wide;
}

}  // namespace win32
