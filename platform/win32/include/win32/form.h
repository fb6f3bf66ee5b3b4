#pragma once

#include <windows.h>

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

#include "win32/control.h"
#include "win32/control_ref.h"
#include "win32/dpi.h"
#include "win32/form_description.h"
#include "win32/unique_handles.h"

namespace win32 {

// The window class of every form; tools that drive the programs look for
// their windows by it.
inline constexpr const wchar_t* kFormWindowClass = L"win32.Form";

// A top-level window and its controls, created from a FormDescription. The
// first form created becomes the application's main window.
class Form {
public:
    // Keeps its own copy of `description`; the control rows it points to
    // are a constant table.
    explicit Form(const FormDescription& description);
    virtual ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    HWND Handle() const { return window_.get(); }

    // Shows the form in its start state, the first control in tab order
    // focused, then runs OnShow.
    void Show();
    // Hides the form; closing the main form ends the application.
    void Close();
    // Runs `action` on the form's thread once the messages already waiting
    // have been handled. May be called from any thread, as long as the form
    // lives; an action still waiting when the form goes is dropped.
    void PostAction(std::function<void()> action);

    // The program's exit code once it ends with this form as its main form.
    virtual int ExitCode() const { return 0; }

    // The control `control` refers to; its class was checked when the
    // program was built. A reference to a control of another form's
    // description throws std::logic_error.
    template <class T>
    T& Get(const ControlRef<T>& control) const
    {
        return static_cast<T&>(ControlAt(control.index_, control.row_));
    }

protected:
    virtual void OnShow() {}

private:
    friend class WindowBinding<Form>;
    std::optional<LRESULT> HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

    Control& ControlAt(std::size_t index, const ControlDescription* row) const;
    Control& FindControl(std::string_view name) const;
    void CreateControls();
    void ApplyDpi(UINT dpi);
    void LayoutAlignedControls();
    void PlaceOnMonitor();
    void ApplyTabOrder();
    void FocusControl();
    void AllowWorkAreaAsClientArea(MINMAXINFO& limits) const;
    void KeepMinimumSize(MINMAXINFO& limits) const;
    LRESULT DefaultButtonId() const;

    // Declared so that the window, destroyed first, takes its controls'
    // windows with it while the objects their messages reach and the font
    // they paint with still live.
    const FormDescription description_;
    UINT dpi_ = kDesignDpi;
    UniqueFont font_;
    std::vector<std::unique_ptr<Control>> controls_;  // in description order
    std::mutex postedActionsMutex_;
    std::deque<std::function<void()>> postedActions_;
    HWND focused_ = nullptr;  // the control that had the focus when the form was last left
    UniqueWindow window_;
};

}  // namespace win32
