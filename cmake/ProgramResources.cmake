# add_program_resources(target NAME name VERSION a.b.c.d DESCRIPTION text RC file.rc)
# Compiles the program's resource script with the generated program_info.h
# (version from cmake/Versions.cmake, German description) and the shared
# version information and manifest in platform/win32/resources, with tests
# that the program imports only system DLLs and carries its version resource.
set(PROGRAM_RESOURCES_DIR ${CMAKE_CURRENT_LIST_DIR}/../platform/win32/resources)

function(add_program_resources target)
    cmake_parse_arguments(ARG "" "NAME;VERSION;DESCRIPTION;RC" "" ${ARGN})
    set(generated ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources)
    string(REPLACE "." "," PROGRAM_VERSION_NUMBERS ${ARG_VERSION})
    set(PROGRAM_MANIFEST_FILE ${generated}/${ARG_NAME}.manifest)
    configure_file(${PROGRAM_RESOURCES_DIR}/program.manifest.in ${PROGRAM_MANIFEST_FILE} @ONLY)
    configure_file(${PROGRAM_RESOURCES_DIR}/program_info.h.in ${generated}/program_info.h @ONLY)
    target_sources(${target} PRIVATE ${ARG_RC})
    get_filename_component(rc_dir ${ARG_RC} DIRECTORY)
    target_include_directories(${target} PRIVATE ${generated} ${PROGRAM_RESOURCES_DIR} ${rc_dir})
    set_property(SOURCE ${ARG_RC} APPEND PROPERTY OBJECT_DEPENDS
                 ${generated}/program_info.h ${PROGRAM_MANIFEST_FILE} ${PROGRAM_RESOURCES_DIR}/program_common.rc)
    # Kept on the target for the release package's test.
    set_target_properties(${target} PROPERTIES PROGRAM_VERSION ${ARG_VERSION} PROGRAM_DESCRIPTION "${ARG_DESCRIPTION}")
    add_system_imports_test(${target})
    if(STANDORT_BUILD_TESTS)
        add_test(NAME ${target}_version_resource
                 COMMAND version_resource_check $<TARGET_FILE:${target}> ${ARG_VERSION} "${ARG_DESCRIPTION}")
        set_tests_properties(${target}_version_resource PROPERTIES LABELS packaging)
    endif()
endfunction()

# add_windows_program(name WINDOW library VERSION a.b.c.d DESCRIPTION text)
# The Windows desktop program `name` of the calling folder (src/main.cpp,
# resources/<name>.rc) on its window library, with its resources. The
# file is named with a capital (Velmora.exe): the name up to its first dot is
# the title of the program's message boxes.
function(add_windows_program name)
    cmake_parse_arguments(ARG "" "WINDOW;VERSION;DESCRIPTION" "" ${ARGN})
    string(SUBSTRING ${name} 0 1 first)
    string(SUBSTRING ${name} 1 -1 rest)
    string(TOUPPER ${first} first)
    set(file_name "${first}${rest}")

    add_executable(${name} WIN32 src/main.cpp)
    set_target_properties(${name} PROPERTIES OUTPUT_NAME ${file_name})
    target_link_libraries(${name} PRIVATE ${ARG_WINDOW})
    target_link_options(${name} PRIVATE -municode)
    target_link_libraries(${name} PRIVATE project_options)
    add_program_resources(${name} NAME ${file_name} VERSION ${ARG_VERSION} DESCRIPTION "${ARG_DESCRIPTION}"
                          RC ${CMAKE_CURRENT_SOURCE_DIR}/resources/${name}.rc)
endfunction()
