#pragma once

#include <windows.h>
#include <commctrl.h>

#include <string>
#include <string_view>

namespace win32 {

// A child window created from a control description. The HWND carries a
// pointer back to its Control (GWLP_USERDATA), so the parent can hand
// commands and notifications to the control that sent them.
class Control {
public:
    Control(HWND handle, std::string name);
    virtual ~Control() = default;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    static Control* FromHandle(HWND handle);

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

    virtual void HandleCommand(UINT /*code*/) {}
    virtual LRESULT HandleNotify(const NMHDR& /*header*/) { return 0; }
    // A brush for WM_CTLCOLOR*, or null for the default colours.
    virtual HBRUSH Background(HDC /*dc*/) { return nullptr; }
    // Sizes that depend on the DPI beyond position and font (glyphs, columns).
    virtual void ApplyDpi(UINT /*dpi*/) {}

private:
    HWND handle_;
    std::string name_;
};

// The arguments every child control is created with.
struct ChildArgs {
    HWND parent = nullptr;
    int id = 0;
    std::string name;
};

// CreateWindowExW for a child control; throws rtl::Error when it fails.
HWND CreateChildWindow(const ChildArgs& args, const wchar_t* className, DWORD style, DWORD exStyle = 0);

}  // namespace win32
