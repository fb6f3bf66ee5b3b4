# Warnings every target of the project is built with; the presets turn them
# into errors (CMAKE_COMPILE_WARNING_AS_ERROR). Form descriptions and other
# tables name only the settings they need with designated initializers, so
# GCC 12's warning about every member left at its default stays off.
set(PROJECT_WARNINGS
    -Wall -Wextra -Wshadow -Wnon-virtual-dtor -Wold-style-cast -Wcast-align -Wunused -Woverloaded-virtual
    -Wpedantic -Wconversion -Wsign-conversion -Wdouble-promotion -Wformat=2 -Wimplicit-fallthrough
    -Wmisleading-indentation -Wno-missing-field-initializers)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    list(APPEND PROJECT_WARNINGS -Wduplicated-cond -Wduplicated-branches -Wlogical-op)
endif()

function(apply_project_warnings target)
    target_compile_options(${target} PRIVATE ${PROJECT_WARNINGS})
endfunction()
