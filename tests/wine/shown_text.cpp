// shown_text status|message
// Prints what the program on screen shows: `status`, the line under the
// table of its form (the text of its status bar); `message`, the text of
// its message box. Exit code 1 when it shows no such thing.
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <string>

#include "rtl/command_line.h"
#include "rtl/wide_text.h"
#include "win32/form.h"

namespace {

std::wstring ClassName(HWND window)
{
    wchar_t name[64] = L"";
    GetClassNameW(window, name, 64);
    return name;
}

// A control's text as it holds it now: a window of another process answers
// WM_GETTEXT, while GetWindowText would give only what was set as its caption.
std::wstring CurrentText(HWND control)
{
    std::wstring text(static_cast<std::size_t>(SendMessageW(control, WM_GETTEXTLENGTH, 0, 0)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        SendMessageW(control, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()))));
    return text;
}

struct Search {
    const wchar_t* topLevelClass;
    const wchar_t* childClass;
    std::wstring text;
    bool found = false;
};

BOOL CALLBACK VisitChild(HWND child, LPARAM search)
{
    auto& wanted = *reinterpret_cast<Search*>(search);
    if (ClassName(child) != wanted.childClass) return TRUE;
    // A message box's icon is a static control too, without text.
    const std::wstring text = CurrentText(child);
    if (text.empty() && wanted.childClass == std::wstring(L"Static")) return TRUE;
    wanted.text = text;
    wanted.found = true;
    return FALSE;
}

BOOL CALLBACK VisitTopLevel(HWND window, LPARAM search)
{
    auto& wanted = *reinterpret_cast<Search*>(search);
    if (!IsWindowVisible(window) || ClassName(window) != wanted.topLevelClass) return TRUE;
    EnumChildWindows(window, VisitChild, search);
    return !wanted.found;
}

}  // namespace

int main()
{
    const rtl::CommandLine& commandLine = rtl::CommandLine::Current();
    const std::string what = commandLine.At(1);
    if (commandLine.Count() != 1 || (what != "status" && what != "message")) {
        std::fprintf(stderr, "Aufruf: shown_text status|message\n");
        return 2;
    }
    Search search = what == "status" ? Search{win32::kFormWindowClass, STATUSCLASSNAMEW}
                                     : Search{L"#32770", L"Static"};
    EnumWindows(VisitTopLevel, reinterpret_cast<LPARAM>(&search));
    if (!search.found) return 1;
    std::printf("%s\n", rtl::WideToUtf8(search.text).c_str());
    return 0;
}
