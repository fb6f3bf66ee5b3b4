# add_system_imports_test(target): a test that fails when the program
# imports a DLL outside Windows' own, so it runs on a clean Windows.
set(SYSTEM_IMPORTS_CHECK ${CMAKE_CURRENT_LIST_DIR}/CheckSystemImports.cmake)

function(add_system_imports_test target)
    add_test(NAME ${target}_imports_only_system_dlls
             COMMAND ${CMAKE_COMMAND} -DOBJDUMP=${CMAKE_OBJDUMP} -DPROGRAM=$<TARGET_FILE:${target}>
                     -P ${SYSTEM_IMPORTS_CHECK})
    set_tests_properties(${target}_imports_only_system_dlls PROPERTIES LABELS packaging)
endfunction()
