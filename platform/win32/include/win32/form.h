#pragma once

#include <windows.h>

#include <deque>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "win32/control.h"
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
    explicit Form(const FormDescription& description);
    virtual ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    HWND Handle() const { return window_.get(); }

    // Shows the form in its start state, then runs OnShow.
    void Show();
    // Hides the form; closing the main form ends the application.
    void Close();
    // Runs `action` once the messages already waiting have been handled.
    void PostAction(std::function<void()> action);

    // The control named `name`, of type T; throws std::logic_error otherwise.
    template <class T>
    T& Find(std::string_view name) const
    {
        T* control = dynamic_cast<T*>(&FindControl(name));
        if (!control) throw std::logic_error("control of another kind: " + std::string(name));
        return *control;
    }

protected:
    virtual void OnShow() {}

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

    Control& FindControl(std::string_view name) const;
    void CreateControls();
    void ApplyDpi(UINT dpi);
    void LayoutAlignedControls();
    void PlaceOnMonitor();
    void ApplyTabOrder();
    LRESULT DefaultButtonId() const;

    // Declared so that the window, destroyed first, takes its controls'
    // windows with it while the objects their messages reach and the font
    // they paint with still live.
    const FormDescription& description_;
    UINT dpi_ = kDesignDpi;
    UniqueFont font_;
    std::vector<std::unique_ptr<Control>> controls_;  // in description order
    std::deque<std::function<void()>> postedActions_;
    UniqueWindow window_;
};

}  // namespace win32
