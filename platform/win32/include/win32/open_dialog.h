#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace win32 {

// The open-file dialog of a form: a filter and the choice selected at first.
class OpenDialog {
public:
    explicit OpenDialog(std::string filter, int filterIndex = 1);

    // Shows the dialog (through ModalUi); the confirmed file's full path in
    // UTF-8, nothing when the user cancels.
    std::optional<std::string> Execute(HWND owner) const;

private:
    std::string filter_;
    int filterIndex_;
};

}  // namespace win32
