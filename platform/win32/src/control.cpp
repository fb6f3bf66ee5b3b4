/*
 * Creates a child window and binds it to its Control object, which works on the window through the
 * handle from then on. The destructor takes the binding away again. Callers pass and get text as
 * UTF-8; it is converted to and from UTF-16 at the window.
 */
#include "win32/control.h"

#include "child_routing.h"
#include "rtl/error.h"
#include "rtl/wide_text.h"
#include "window_binding.h"

namespace win32 {

namespace {
std::wstring WideTextOf(HWND window)
{
    // One more character for the NUL that GetWindowTextW writes; the resize then cuts to the
    // length copied: "abc" needs 4 and ends at 3.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

HWND CreateChildWindow(const ChildArgs& args, const wchar_t* className, DWORD style, DWORD exStyle)
{
    // Created without a size, since the form places its controls afterwards. For a child window
    // the menu parameter carries the control's id.
    const HWND handle = CreateWindowExW(exStyle, className, L"", WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0,
                                        args.parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(args.id)),
                                        GetModuleHandleW(nullptr), nullptr);
    if (!handle) throw rtl::Error("Das Steuerelement " + args.name + " kann nicht erzeugt werden");
    return handle;
}
}  // namespace

Control::Control(const ChildArgs& args, const wchar_t* className, DWORD style, DWORD exStyle)
    : handle_(CreateChildWindow(args, className, style, exStyle)), name_(args.name)
{
    WindowBinding<Control>::Bind(handle_, *this);
}

Control::~Control()
{
    WindowBinding<Control>::Unbind(handle_, *this);
}

void Control::SetEnabled(bool enabled)
{
    EnableWindow(handle_, enabled);
}

bool Control::Enabled() const
{
    return IsWindowEnabled(handle_);
}

void Control::SetVisible(bool visible)
{
    ShowWindow(handle_, visible ? SW_SHOW : SW_HIDE);
}

bool Control::Visible() const
{
    // Reads the control's own style bit, because IsWindowVisible is also false while a parent is
    // hidden.
    return (GetWindowLongPtrW(handle_, GWL_STYLE) & WS_VISIBLE) != 0;
}

std::string Control::Text() const
{
    return WindowText(handle_);
}

void Control::SetText(std::string_view text)
{
    SetWindowTextW(handle_, rtl::Utf8ToWide(text).c_str());
}

void Control::PaintNow()
{
    UpdateWindow(handle_);
}

std::optional<LRESULT> Control::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Notifications from windows inside this one go to their own controls.
    return RouteToControl(message, wParam, lParam);
}

std::wstring Control::WideText() const
{
    return WideTextOf(handle_);
}

std::string WindowText(HWND window)
{
    return rtl::WideToUtf8(WideTextOf(window));
}

}  // namespace win32
