# What every target of the project is built with: the strict warning list,
# which the presets turn into errors (CMAKE_COMPILE_WARNING_AS_ERROR). Form
# descriptions and other tables name only the settings they need with
# designated initializers, so GCC 12's warning about every member left at its
# default stays off.
#
# Every target links the INTERFACE target project_options;
# check_project_options(), called last, fails the configuration for a
# target of the project that does not, so none builds without warnings.
set(PROJECT_WARNINGS
    -Wall -Wextra -Wshadow -Wnon-virtual-dtor -Wold-style-cast -Wcast-align -Wunused -Woverloaded-virtual
    -Wpedantic -Wconversion -Wsign-conversion -Wdouble-promotion -Wformat=2 -Wimplicit-fallthrough
    -Wmisleading-indentation -Wno-missing-field-initializers)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    list(APPEND PROJECT_WARNINGS -Wduplicated-cond -Wduplicated-branches -Wlogical-op)
endif()

add_library(project_options INTERFACE)
target_compile_options(project_options INTERFACE ${PROJECT_WARNINGS})
target_compile_features(project_options INTERFACE cxx_std_20)

# The targets compiled in `directory` and the folders below it.
function(_project_compiled_targets directory out)
    get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
    set(compiled)
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        if(type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
            list(APPEND compiled ${target})
        endif()
    endforeach()
    get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
    foreach(subdirectory IN LISTS subdirectories)
        # Only the project's own folders; GoogleTest's sources are Debian's.
        cmake_path(IS_PREFIX PROJECT_SOURCE_DIR ${subdirectory} NORMALIZE own)
        if(own)
            _project_compiled_targets(${subdirectory} below)
            list(APPEND compiled ${below})
        endif()
    endforeach()
    set(${out} ${compiled} PARENT_SCOPE)
endfunction()

function(check_project_options)
    _project_compiled_targets(${PROJECT_SOURCE_DIR} targets)
    set(missing)
    foreach(target IN LISTS targets)
        get_target_property(libraries ${target} LINK_LIBRARIES)
        if(NOT project_options IN_LIST libraries)
            list(APPEND missing ${target})
        endif()
    endforeach()
    if(missing)
        list(JOIN missing ", " missing)
        message(FATAL_ERROR "These targets do not link project_options (warnings, C++20): ${missing}")
    endif()
endfunction()
