#pragma once

#include <windows.h>
#include <commctrl.h>

#include <optional>
#include <string>
#include <string_view>

namespace win32 {

// The arguments every child control is created with.
struct ChildArgs {
    HWND parent = nullptr;
    int id = 0;
    std::string name;
};

template <class Object>
class WindowBinding;

// A child window the layer creates for a control description, bound to
// this object while both live, so the parent can hand commands and
// notifications to the control that sent them. Only the layer's own
// controls are ever bound; see WindowBinding in the layer's sources.
class Control {
public:
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    HWND Handle() const { return handle_; }
    const std::string& Name() const { return name_; }

    void SetEnabled(bool enabled);
    bool Enabled() const;
    // The control's own visibility, regardless of its parent's.
    void SetVisible(bool visible);
    bool Visible() const;
    // Caption or edit text, UTF-8.
    std::string Text() const;
    void SetText(std::string_view text);
    // Paints what waits to be painted now, not once the messages waiting
    // have been handled.
    void PaintNow();

    virtual void HandleCommand(UINT /*code*/) {}
    virtual LRESULT HandleNotify(const NMHDR& /*header*/) { return 0; }
    // A brush for WM_CTLCOLOR*, or null for the default colours.
    virtual HBRUSH Background(HDC /*dc*/) { return nullptr; }
    // Sizes that depend on the DPI beyond position and font (glyphs, columns).
    virtual void ApplyDpi(UINT /*dpi*/) {}
    // The height the control needs at `width` pixels to show all it holds
    // (a line of text wrapped at that width); 0 when its described height
    // always does. A control aligned to a form's edge gets it from the form's
    // layout, as far as there is room.
    virtual int FittingHeight(int /*width*/) const { return 0; }

protected:
    // The window's text as Windows holds it, for controls that convert it
    // otherwise than to UTF-8.
    std::wstring WideText() const;

    // Creates the child window of class `className` (WS_CHILD | WS_VISIBLE |
    // `style`); throws rtl::Error when it cannot.
    Control(const ChildArgs& args, const wchar_t* className, DWORD style, DWORD exStyle = 0);

    // A message to the control's own window, before its window class sees
    // it; nothing: the class handles it. This one hands the commands,
    // notifications and colour requests of the control's child windows (a
    // panel's, a group box's) to their controls.
    virtual std::optional<LRESULT> HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

private:
    friend class WindowBinding<Control>;

    HWND handle_;
    std::string name_;
};

// Any window's caption or edit text, UTF-8; reads only.
std::string WindowText(HWND window);

}  // namespace win32
