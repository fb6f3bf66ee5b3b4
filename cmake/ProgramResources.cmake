# add_program_resources(target NAME name VERSION a.b.c.d DESCRIPTION text RC file.rc)
# Compiles the program's resource script with the generated program_info.h
# (version from cmake/Versions.cmake, German description) and the shared
# version information and manifest in platform/win32/resources.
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
endfunction()
