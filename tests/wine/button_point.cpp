// button_point CAPTION
// Prints where a user clicks the button CAPTION of the program's window
// that is on screen: "X Y", the middle of the button in the client
// coordinates of its form, wherever the form's layout put it. Exit code 1
// when no form shows such a button.
#include <windows.h>

#include <cstdio>
#include <string>

#include "rtl/command_line.h"
#include "win32/control.h"
#include "win32/form.h"

namespace {

struct Search {
    std::string caption;  // UTF-8
    HWND form = nullptr;
    HWND button = nullptr;
};

std::wstring ClassName(HWND window)
{
    wchar_t name[64] = L"";
    GetClassNameW(window, name, 64);
    return name;
}

BOOL CALLBACK VisitChild(HWND child, LPARAM search)
{
    auto& found = *reinterpret_cast<Search*>(search);
    if (!IsWindowVisible(child) || CompareStringOrdinal(ClassName(child).c_str(), -1, L"Button", -1, TRUE) != CSTR_EQUAL ||
        win32::WindowText(child) != found.caption)
        return TRUE;
    found.button = child;
    return FALSE;
}

BOOL CALLBACK VisitTopLevel(HWND window, LPARAM search)
{
    if (!IsWindowVisible(window) || ClassName(window) != win32::kFormWindowClass) return TRUE;
    EnumChildWindows(window, VisitChild, search);
    auto& found = *reinterpret_cast<Search*>(search);
    if (!found.button) return TRUE;
    found.form = window;
    return FALSE;
}

}  // namespace

int main()
{
    const rtl::CommandLine& commandLine = rtl::CommandLine::Current();
    if (commandLine.Count() != 1) {
        std::fprintf(stderr, "Aufruf: button_point BESCHRIFTUNG\n");
        return 2;
    }
    Search search{commandLine.At(1)};
    EnumWindows(VisitTopLevel, reinterpret_cast<LPARAM>(&search));
    if (!search.button) {
        std::fprintf(stderr, "keine Schaltfläche \"%s\" zu sehen\n", commandLine.At(1).c_str());
        return 1;
    }
    RECT bounds;
    GetWindowRect(search.button, &bounds);
    POINT middle{(bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2};
    ScreenToClient(search.form, &middle);
    std::printf("%ld %ld\n", middle.x, middle.y);
    return 0;
}
