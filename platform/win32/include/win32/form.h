#pragma once

#include <windows.h>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "win32/control.h"
#include "win32/form_description.h"
#include "win32/unique_handles.h"

namespace win32 {

// A top-level window and its controls, created from a FormDescription. The
// first form created becomes the application's main window.
class Form {
public:
    using EventHandlers = std::map<std::string, std::function<void()>, std::less<>>;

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
    // Connects the description's onClick names to handlers; throws
    // std::logic_error when one is missing.
    void ConnectEvents(const EventHandlers& handlers);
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

    const FormDescription& description_;
    UniqueWindow window_;
    UINT dpi_ = 96;
    UniqueFont font_;
    std::vector<std::unique_ptr<Control>> controls_;  // in description order
    std::deque<std::function<void()>> postedActions_;
};

}  // namespace win32
