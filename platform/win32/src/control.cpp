#include "win32/control.h"

#include "rtl/error.h"
#include "rtl/wide_text.h"

namespace win32 {

Control::Control(HWND handle, std::string name) : handle_(handle), name_(std::move(name))
{
    SetWindowLongPtrW(handle_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

Control* Control::FromHandle(HWND handle)
{
    return reinterpret_cast<Control*>(GetWindowLongPtrW(handle, GWLP_USERDATA));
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
    return (GetWindowLongPtrW(handle_, GWL_STYLE) & WS_VISIBLE) != 0;
}

std::string Control::Text() const
{
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(handle_)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(handle_, text.data(), static_cast<int>(text.size()))));
    return rtl::WideToUtf8(text);
}

void Control::SetText(std::string_view text)
{
    SetWindowTextW(handle_, rtl::Utf8ToWide(text).c_str());
}

HWND CreateChildWindow(const ChildArgs& args, const wchar_t* className, DWORD style, DWORD exStyle)
{
    const HWND handle = CreateWindowExW(exStyle, className, L"", WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0,
                                        args.parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(args.id)),
                                        GetModuleHandleW(nullptr), nullptr);
    if (!handle) throw rtl::Error("Das Steuerelement " + args.name + " kann nicht erzeugt werden");
    return handle;
}

}  // namespace win32
