#include "win32/form.h"

#include <algorithm>
#include <mutex>
#include <stdexcept>
#include <string>

#include "child_routing.h"
#include "control_factory.h"
#include "form_font.h"
#include "form_messages.h"
#include "rtl/error.h"
#include "rtl/wide_text.h"
#include "win32/application.h"
#include "window_binding.h"
#include "window_class.h"

namespace win32 {

namespace {
constexpr int kFirstControlId = 100;
}  // namespace

Form::Form(const FormDescription& description) : description_(description)
{
    const wchar_t* windowClass = RegisterWindowClassOnce(kFormWindowClass, WindowBinding<Form>::ClassProcedure);
    const HWND window = CreateWindowExW(0, windowClass, rtl::Utf8ToWide(description.caption).c_str(),
                                        WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                                        description.bounds.width, description.bounds.height, nullptr, nullptr,
                                        GetModuleHandleW(nullptr), nullptr);
    if (!window) throw rtl::Error("Das Fenster " + std::string(description.name) + " kann nicht erzeugt werden");
    window_.reset(window);
    WindowBinding<Form>::Bind(window, *this);
    dpi_ = GetDpiForWindow(window);
    CreateControls();
    ApplyDpi(dpi_);
    PlaceOnMonitor();
    ApplyTabOrder();
    Application::Instance().FormCreated(*this);
}

Form::~Form()
{
    Application::Instance().FormDestroyed(*this);
}

void Form::CreateControls()
{
    for (const ControlDescription& control : description_.controls) {
        const HWND parent = control.parent == description_.name ? Handle() : FindControl(control.parent).Handle();
        const int id = kFirstControlId + static_cast<int>(controls_.size());
        controls_.push_back(CreateControl(control, parent, id));
    }
}

Control& Form::ControlAt(std::size_t index, const ControlDescription* row) const
{
    if (index >= controls_.size() || &description_.controls[index] != row)
        throw std::logic_error("a control of another form");
    return *controls_[index];
}

Control& Form::FindControl(std::string_view name) const
{
    const auto found = std::ranges::find_if(controls_, [&](const auto& control) { return control->Name() == name; });
    if (found == controls_.end()) throw std::logic_error("no control named " + std::string(name));
    return **found;
}

void Form::ApplyDpi(UINT dpi)
{
    dpi_ = dpi;
    UniqueFont font = CreateFormFont(description_.font, dpi);
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        const Bounds& bounds = description_.controls[i].bounds;
        Control& control = *controls_[i];
        SetWindowPos(control.Handle(), nullptr, Scale(bounds.left, dpi), Scale(bounds.top, dpi),
                     Scale(bounds.width, dpi), Scale(bounds.height, dpi), SWP_NOZORDER | SWP_NOACTIVATE);
        SendMessageW(control.Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(font.get()), TRUE);
        control.ApplyDpi(dpi);
    }
    font_ = std::move(font);  // the old one only now, when no control paints with it
    LayoutAlignedControls();
}

void Form::LayoutAlignedControls()
{
    RECT free;
    GetClientRect(Handle(), &free);
    const auto alignedTo = [&](std::size_t i, bool client) {
        const ControlDescription& description = description_.controls[i];
        return description.parent == description_.name && description.align != Align::None &&
               (description.align == Align::Client) == client;
    };
    // An edge that needs more than its described height to show all it holds
    // at the form's width (a status line's wrapped text) takes it from the
    // client-aligned controls, up to half of the room they have with every
    // edge at its described height, so that they stay in sight.
    int growth = free.bottom - free.top;
    for (std::size_t i = 0; i < controls_.size(); ++i)
        if (alignedTo(i, false)) growth -= Scale(description_.controls[i].bounds.height, dpi_);
    growth = std::max(growth / 2, 0);
    // The edges first, then what is left for the client-aligned controls.
    for (const bool client : {false, true}) {
        for (std::size_t i = 0; i < controls_.size(); ++i) {
            if (!alignedTo(i, client)) continue;
            const ControlDescription& description = description_.controls[i];
            const int width = free.right - free.left;
            int height = Scale(description.bounds.height, dpi_);
            if (!client) {
                const int grown = std::clamp(controls_[i]->FittingHeight(width) - height, 0, growth);
                height += grown;
                growth -= grown;
            }
            const HWND control = controls_[i]->Handle();
            switch (description.align) {
            case Align::Top:
                MoveWindow(control, free.left, free.top, width, height, TRUE);
                free.top += height;
                break;
            case Align::Bottom:
                free.bottom -= height;
                MoveWindow(control, free.left, free.bottom, width, height, TRUE);
                break;
            case Align::Client:
                MoveWindow(control, free.left, free.top, width, std::max(free.bottom - free.top, 0L), TRUE);
                break;
            case Align::None:
                break;
            }
        }
    }
}

void Form::PlaceOnMonitor()
{
    const int width = Scale(description_.bounds.width, dpi_);
    const int height = Scale(description_.bounds.height, dpi_);
    int left = Scale(description_.bounds.left, dpi_);
    int top = Scale(description_.bounds.top, dpi_);
    if (description_.centred) {
        MONITORINFO monitor{};
        monitor.cbSize = sizeof(monitor);
        GetMonitorInfoW(MonitorFromWindow(Handle(), MONITOR_DEFAULTTOPRIMARY), &monitor);
        const RECT& work = monitor.rcWork;
        left = work.left + (work.right - work.left - width) / 2;
        top = work.top + (work.bottom - work.top - height) / 2;
    }
    SetWindowPos(Handle(), nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void Form::ApplyTabOrder()
{
    // The dialog manager tabs in Z order: put the tab stops of each parent
    // at the bottom one after the other, by their tab order.
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < controls_.size(); ++i)
        if (description_.controls[i].tabOrder != kNoTabStop) order.push_back(i);
    std::ranges::stable_sort(order, [&](std::size_t a, std::size_t b) {
        return description_.controls[a].tabOrder < description_.controls[b].tabOrder;
    });
    for (const std::size_t i : order)
        SetWindowPos(controls_[i]->Handle(), HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void Form::FocusControl()
{
    // Like a dialog: back to the control that had the focus, else the first
    // one in tab order.
    const bool usable = focused_ && IsChild(Handle(), focused_) && IsWindowVisible(focused_) && IsWindowEnabled(focused_);
    if (const HWND control = usable ? focused_ : GetNextDlgTabItem(Handle(), nullptr, FALSE)) SetFocus(control);
}

void Form::AllowWorkAreaAsClientArea(MINMAXINFO& limits) const
{
    // Windows' limit is the screen with its own frame around it. A window
    // manager whose title bar is lower than Windows' caption (under Wine, at
    // a high DPI) maximises the form to a client area beyond that limit;
    // clipped to it, the form would leave a strip of the screen bare.
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    GetMonitorInfoW(MonitorFromWindow(Handle(), MONITOR_DEFAULTTONEAREST), &monitor);
    RECT needed = monitor.rcWork;
    AdjustWindowRectExForDpi(&needed, static_cast<DWORD>(GetWindowLongPtrW(Handle(), GWL_STYLE)), FALSE,
                             static_cast<DWORD>(GetWindowLongPtrW(Handle(), GWL_EXSTYLE)), dpi_);
    limits.ptMaxTrackSize.x = std::max(limits.ptMaxTrackSize.x, needed.right - needed.left);
    limits.ptMaxTrackSize.y = std::max(limits.ptMaxTrackSize.y, needed.bottom - needed.top);
}

void Form::KeepMinimumSize(MINMAXINFO& limits) const
{
    limits.ptMinTrackSize.x = std::max<LONG>(limits.ptMinTrackSize.x, Scale(description_.minimumSize.width, dpi_));
    limits.ptMinTrackSize.y = std::max<LONG>(limits.ptMinTrackSize.y, Scale(description_.minimumSize.height, dpi_));
}

void Form::Show()
{
    ShowWindow(Handle(), description_.state == WindowState::Maximized ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
    UpdateWindow(Handle());
    OnShow();
}

void Form::Close()
{
    ShowWindow(Handle(), SW_HIDE);
    if (Application::Instance().MainForm() == this) Application::Instance().Terminate();
}

void Form::PostAction(std::function<void()> action)
{
    {
        const std::scoped_lock lock(postedActionsMutex_);
        postedActions_.push_back(std::move(action));
    }
    PostMessageW(Handle(), kRunPostedAction, 0, 0);
}

LRESULT Form::DefaultButtonId() const
{
    // As in a dialog, the push button that has the focus is the default one:
    // Return presses it, also when the focus came by a click or at the start,
    // not by Tab, which would have made it the default in look too.
    const HWND focus = GetFocus();
    for (std::size_t i = 0; i < controls_.size(); ++i)
        if (TraitsOf(description_.controls[i].kind).pushButton && controls_[i]->Handle() == focus)
            return MAKELRESULT(GetDlgCtrlID(focus), DC_HASDEFID);
    for (std::size_t i = 0; i < controls_.size(); ++i)
        if (TraitsOf(description_.controls[i].kind).defaultButton && controls_[i]->Visible() && controls_[i]->Enabled())
            return MAKELRESULT(GetDlgCtrlID(controls_[i]->Handle()), DC_HASDEFID);
    return 0;
}

std::optional<LRESULT> Form::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (const auto result = RouteToControl(message, wParam, lParam)) return *result;
    switch (message) {
    case WM_SIZE:
        LayoutAlignedControls();
        return 0;
    case WM_DPICHANGED: {
        const RECT& suggested = *reinterpret_cast<const RECT*>(lParam);
        SetWindowPos(Handle(), nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                     suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
        ApplyDpi(HIWORD(wParam));
        return 0;
    }
    case WM_ACTIVATE:
        // Instead of the focus on the form itself, where no key does anything.
        if (LOWORD(wParam) == WA_INACTIVE)
            focused_ = GetFocus();
        else if (!HIWORD(wParam))
            FocusControl();
        return 0;
    case WM_SETFOCUS:
        FocusControl();
        return 0;
    case WM_GETMINMAXINFO:
        AllowWorkAreaAsClientArea(*reinterpret_cast<MINMAXINFO*>(lParam));
        KeepMinimumSize(*reinterpret_cast<MINMAXINFO*>(lParam));
        return 0;
    case kFittingHeightChanged:
        LayoutAlignedControls();
        return 0;
    case DM_GETDEFID:
        return DefaultButtonId();
    case WM_CLOSE:
        Close();
        return 0;
    case kRunPostedAction: {
        std::function<void()> action;
        {
            const std::scoped_lock lock(postedActionsMutex_);
            if (postedActions_.empty()) return 0;
            action = std::move(postedActions_.front());
            postedActions_.pop_front();
        }
        action();
        return 0;
    }
    }
    return std::nullopt;
}

}  // namespace win32
