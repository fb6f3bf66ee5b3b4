# cmake -DOBJDUMP=... -DPROGRAM=prog.exe -P CheckSystemImports.cmake
# Lists the DLLs PROGRAM imports and fails on any that is not part of Windows.
cmake_minimum_required(VERSION 3.25)
set(system_dlls
    ADVAPI32 COMCTL32 COMDLG32 GDI32 KERNEL32 OLE32 OLEAUT32 SHELL32 SHLWAPI USER32 UXTHEME VERSION
    MSVCRT UCRTBASE NTDLL WS2_32 BCRYPT)

execute_process(COMMAND ${OBJDUMP} -p ${PROGRAM} OUTPUT_VARIABLE dump RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${OBJDUMP} -p ${PROGRAM} failed")
endif()
string(REGEX MATCHALL "DLL Name: [^\r\n]+" imports "${dump}")
if(NOT imports)
    message(FATAL_ERROR "${PROGRAM}: no imports found")
endif()
foreach(import IN LISTS imports)
    string(REGEX REPLACE "DLL Name: ([^.]+)\\.[dD][lL][lL].*" "\\1" dll "${import}")
    string(TOUPPER "${dll}" dll)
    if(dll MATCHES "^API-MS-WIN-")
        continue()  # API sets resolve to system DLLs
    endif()
    if(NOT dll IN_LIST system_dlls)
        message(FATAL_ERROR "${PROGRAM} imports ${dll}.dll, which is not part of Windows")
    endif()
    message(STATUS "imports ${dll}.dll")
endforeach()
