/*
 * Passes its settings to whichever ModalUi is current when Execute runs, replacing an initial
 * folder that does not exist with an empty one.
 */
#include "win32/open_dialog.h"

#include "rtl/system.h"
#include "win32/modal_ui.h"

namespace win32 {

OpenDialog::OpenDialog(std::string filter, int filterIndex) : filter_(std::move(filter)), filterIndex_(filterIndex) {}

std::optional<std::string> OpenDialog::Execute(HWND owner) const
{
    return ModalUi::Current().OpenFile(
        {owner, filter_, filterIndex_, rtl::DirectoryExists(initialDir_) ? initialDir_ : std::string()});
}

}  // namespace win32
