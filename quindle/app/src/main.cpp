// Quindle: the hosts update program.
#include <windows.h>

#include "quindle/tform1.h"
#include "win32/application.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    win32::Application& application = win32::Application::Instance();
    application.Initialize();
    try {
        quindle::TForm1 Form1;
        return application.Run();
    } catch (...) {
        application.HandleException(std::current_exception());
        return 1;
    }
}
