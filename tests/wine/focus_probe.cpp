// focus_probe
// Prints which control of the program's window on screen has the keyboard
// focus: its window class and the first line of its text, as in
// "Button Einlesen" or "Edit d:\transfer\benutzer.csv"; "-" when the focus
// is on no control of the form. Exit code 1 when no form shows.
#include <windows.h>

#include <cstdio>
#include <string>

#include "rtl/wide_text.h"
#include "win32/form.h"

namespace {

BOOL CALLBACK FindForm(HWND window, LPARAM found)
{
    wchar_t name[64] = L"";
    GetClassNameW(window, name, 64);
    if (!IsWindowVisible(window) || std::wstring(name) != win32::kFormWindowClass) return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
}

// The control's text as it holds it now (a text box's typed text too): a
// window of another process answers WM_GETTEXT, while GetWindowText would
// give only its caption.
std::wstring CurrentText(HWND control)
{
    std::wstring text(static_cast<std::size_t>(SendMessageW(control, WM_GETTEXTLENGTH, 0, 0)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        SendMessageW(control, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()))));
    return text.substr(0, text.find_first_of(L"\r\n"));
}

}  // namespace

int main()
{
    HWND form = nullptr;
    EnumWindows(FindForm, reinterpret_cast<LPARAM>(&form));
    if (!form) {
        std::fprintf(stderr, "kein Fenster zu sehen\n");
        return 1;
    }
    GUITHREADINFO thread{};
    thread.cbSize = sizeof(thread);
    GetGUIThreadInfo(GetWindowThreadProcessId(form, nullptr), &thread);
    const HWND focus = thread.hwndFocus;
    if (!focus || !IsChild(form, focus)) {
        std::printf("-\n");
        return 0;
    }
    wchar_t name[64] = L"";
    GetClassNameW(focus, name, 64);
    std::printf("%s %s\n", rtl::WideToUtf8(name).c_str(), rtl::WideToUtf8(CurrentText(focus)).c_str());
    return 0;
}
