#pragma once

#include "win32/modal_ui.h"

namespace win32 {

// The real boxes: MessageBoxW and the common open-file dialog.
class NativeModalUi : public ModalUi {
public:
    void ShowMessage(const MessageRequest& request) override;
    std::optional<std::string> OpenFile(const OpenFileRequest& request) override;
};

}  // namespace win32
