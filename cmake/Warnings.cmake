# Warnings every target of the project is built with; the presets turn them
# into errors (CMAKE_COMPILE_WARNING_AS_ERROR). Form descriptions and other
# tables name only the settings they need with designated initializers, so
# GCC 12's warning about every member left at its default stays off.
function(apply_project_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
                                             -Wcast-align -Woverloaded-virtual
                                             -Wno-missing-field-initializers)
endfunction()
