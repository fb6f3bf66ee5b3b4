#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <utility>

namespace win32 {

// The open-file dialog of a form: a filter, the choice selected at first,
// and the folder shown first.
class OpenDialog {
public:
    explicit OpenDialog(std::string filter, int filterIndex = 1);

    // The folder the dialog shows first (UTF-8); where it does not exist, or
    // when empty, the dialog starts where the system starts it.
    void SetInitialDir(std::string folder) { initialDir_ = std::move(folder); }

    // Shows the dialog (through ModalUi); the confirmed file's full path in
    // UTF-8, nothing when the user cancels.
    std::optional<std::string> Execute(HWND owner) const;

private:
    std::string filter_;
    int filterIndex_;
    std::string initialDir_;
};

}  // namespace win32
