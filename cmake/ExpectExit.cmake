# cmake -DEXPECTED_EXIT=N [-DEXPECTED_OUTPUT=regex] [-DWRITES=path -DWRITTEN=YES|NO]
#       -P ExpectExit.cmake -- PROGRAM [ARGS...]
# Runs a program and checks its exit code and, optionally, its output and
# whether it wrote the file WRITES (removed before the run); for tests of the
# command-line programs as processes (CTest itself only tells zero from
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

if(DEFINED WRITES)
    file(REMOVE "${WRITES}")
endif()
execute_process(COMMAND ${command} RESULT_VARIABLE exit OUTPUT_VARIABLE output ERROR_VARIABLE error)
message("exit ${exit}\nstdout:\n${output}\nstderr:\n${error}")
if(NOT exit EQUAL EXPECTED_EXIT)
    message(FATAL_ERROR "expected exit code ${EXPECTED_EXIT}, got ${exit}")
endif()
if(DEFINED EXPECTED_OUTPUT AND NOT "${output}${error}" MATCHES "${EXPECTED_OUTPUT}")
    message(FATAL_ERROR "output does not match '${EXPECTED_OUTPUT}'")
endif()
if(DEFINED WRITES)
    if(WRITTEN AND NOT EXISTS "${WRITES}")
        message(FATAL_ERROR "expected ${WRITES} to be written")
    elseif(NOT WRITTEN AND EXISTS "${WRITES}")
        message(FATAL_ERROR "expected nothing written to ${WRITES}")
    endif()
endif()
