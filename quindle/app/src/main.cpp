// Quindle: the hosts update program.
#include <windows.h>

#include "quindle/app/tform1.h"
#include "win32/application.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    return win32::RunProgram<quindle::TForm1>();
}
