# Warnings every target of the project is built with; the presets turn them
# into errors (CMAKE_COMPILE_WARNING_AS_ERROR).
function(apply_project_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
                                             -Wcast-align -Woverloaded-virtual)
endfunction()
