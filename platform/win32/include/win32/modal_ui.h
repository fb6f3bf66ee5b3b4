#pragma once
// The one seam for everything that waits for the user: message boxes and the
// open-file dialog. The programs get the real Win32 boxes; tests install a
// ModalUi of their own that answers without a person.

#include <windows.h>

#include <optional>
#include <string>

namespace win32 {

enum class MessageKind {
    Plain,    // the simple message box: OK button, no icon
    Warning,  // warning icon, OK button
    Error,    // error icon, OK button
};

struct MessageRequest {
    HWND owner = nullptr;
    std::string title;  // UTF-8
    std::string text;   // UTF-8
    MessageKind kind = MessageKind::Plain;
};

struct OpenFileRequest {
    HWND owner = nullptr;
    std::string filter;  // "Description|Pattern|Description|Pattern", UTF-8
    int filterIndex = 1;  // the choice selected at first, from 1
    std::string initialDir;  // UTF-8; empty: where the system starts
};

class ModalUi {
public:
    virtual ~ModalUi() = default;
    // Returns when the user has closed the box.
    virtual void ShowMessage(const MessageRequest& request) = 0;
    // The full path (UTF-8) of the file the user confirmed; nothing on cancel.
    virtual std::optional<std::string> OpenFile(const OpenFileRequest& request) = 0;

    // The ModalUi in use: the real boxes unless a ScopedModalUi replaced it.
    static ModalUi& Current();
};

// Puts `replacement` in place for its lifetime (tests).
class ScopedModalUi {
public:
    explicit ScopedModalUi(ModalUi& replacement);
    ~ScopedModalUi();
    ScopedModalUi(const ScopedModalUi&) = delete;
    ScopedModalUi& operator=(const ScopedModalUi&) = delete;

private:
    ModalUi* previous_;
};

// A platform filter string ("A|*.a|B|*.*") in the form the common dialog
// takes: NUL after every part and one more at the end.
std::wstring WindowsFileFilter(std::string_view filter);

}  // namespace win32
