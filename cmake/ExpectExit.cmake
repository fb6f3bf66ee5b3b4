# cmake -DEXPECTED_EXIT=N [-DEXPECTED_OUTPUT=regex] -P ExpectExit.cmake -- PROGRAM [ARGS...]
# Runs a program and checks its exit code and, optionally, its output; for
# smoke tests of the command-line programs (CTest itself only tells zero from
# non-zero).
set(command)
set(collect OFF)
math(EXPR last "${CMAKE_ARGC} - 1")
foreach(i RANGE ${last})
    if(collect)
        list(APPEND command "${CMAKE_ARGV${i}}")
    elseif(CMAKE_ARGV${i} STREQUAL "--")
        set(collect ON)
    endif()
endforeach()

execute_process(COMMAND ${command} RESULT_VARIABLE exit OUTPUT_VARIABLE output ERROR_VARIABLE error)
message("exit ${exit}\nstdout:\n${output}\nstderr:\n${error}")
if(NOT exit EQUAL EXPECTED_EXIT)
    message(FATAL_ERROR "expected exit code ${EXPECTED_EXIT}, got ${exit}")
endif()
if(DEFINED EXPECTED_OUTPUT AND NOT "${output}${error}" MATCHES "${EXPECTED_OUTPUT}")
    message(FATAL_ERROR "output does not match '${EXPECTED_OUTPUT}'")
endif()
