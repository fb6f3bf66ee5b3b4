// Velmora: the directory update program.
#include <windows.h>

#include "velmora/app/fmain.h"
#include "win32/application.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    return win32::RunProgram<velmora::Tfmain>();
}
