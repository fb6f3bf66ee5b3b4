# GoogleTest: Debian's package for native builds; for the Windows build it is
# compiled from the sources Debian ships in /usr/src/googletest.
include(GoogleTest)
if(CMAKE_CROSSCOMPILING)
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
    set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
    add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
else()
    find_package(GTest REQUIRED)
endif()

# add_project_test(name [DESKTOP] SOURCES ... LIBRARIES ...): a GoogleTest
# executable. Natively CTest runs its cases one by one; under Wine, where
# every start of a program costs seconds, the executable runs once with all
# its cases. DESKTOP: its windows take the focus and its keys go to it, so no
# other such program may share the display meanwhile.
function(add_project_test name)
    cmake_parse_arguments(ARG "DESKTOP" "" "SOURCES;LIBRARIES" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES} test_support GTest::gtest_main)
    target_link_libraries(${name} PRIVATE project_options)
    if(CMAKE_CROSSCOMPILING)
        add_test(NAME ${name} COMMAND ${name})
        set_tests_properties(${name} PROPERTIES LABELS unit)
        if(ARG_DESKTOP)
            set_tests_properties(${name} PROPERTIES RESOURCE_LOCK desktop)
        endif()
    else()
        gtest_discover_tests(${name} PROPERTIES LABELS unit)
    endif()
endfunction()
