// client_size
// Prints the client area of the program's window on screen, "WIDTH HEIGHT",
// as Windows has it. Exit code 1 when no form shows.
#include <windows.h>

#include <cstdio>

#include "win32/form.h"

int main()
{
    const HWND form = FindWindowW(win32::kFormWindowClass, nullptr);
    if (!form || !IsWindowVisible(form)) {
        std::fprintf(stderr, "kein Fenster zu sehen\n");
        return 1;
    }
    RECT client{};
    GetClientRect(form, &client);
    std::printf("%ld %ld\n", client.right, client.bottom);
    return 0;
}
