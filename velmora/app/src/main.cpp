// Velmora: the directory update program.
#include <windows.h>

#include "velmora/fmain.h"
#include "win32/application.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    win32::Application& application = win32::Application::Instance();
    application.Initialize();
    try {
        velmora::Tfmain fmain;
        return application.Run();
    } catch (...) {
        application.HandleException(std::current_exception());
        return 1;
    }
}
