# The release package, as administrators download it:
#   cmake --build --preset windows --target package
# gives build/windows/Velmora-Quindle-<version>-win64.zip with the three
# programs, LIESMICH.txt and the example user lists (every examples/*.csv)
# in the folder Beispiele.
install(TARGETS velmora quindle velmora-cli RUNTIME DESTINATION .)

file(GLOB example_lists CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/examples/*.csv)
install(FILES ${example_lists} DESTINATION Beispiele)

# Notepad reads LIESMICH.txt as UTF-8 by its byte-order mark, which the
# source file carries; the lines end with CR LF as on Windows.
set(liesmich ${CMAKE_BINARY_DIR}/LIESMICH.txt)
configure_file(${PROJECT_SOURCE_DIR}/packaging/LIESMICH.txt.in ${liesmich} @ONLY NEWLINE_STYLE CRLF)
install(FILES ${liesmich} DESTINATION .)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME Velmora-Quindle)
set(CPACK_PACKAGE_VENDOR "Standort-IT")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(RELEASE_PACKAGE_NAME Velmora-Quindle-${PROJECT_VERSION}-win64)
set(CPACK_PACKAGE_FILE_NAME ${RELEASE_PACKAGE_NAME})
set(CPACK_STRIP_FILES ON)
include(CPack)
