# Run after a QtTest executable is built: lists its test functions (-functions) and writes a CTest file
# that registers each one as a test of its own, NAME/function, so that CTest runs them side by side.
# Arguments: EXE, NAME, OUT, TIMEOUT, ENV (the environment as a ;-list, given with | in place of ;).
string(REPLACE "|" ";" env "${ENV}")
execute_process(COMMAND ${CMAKE_COMMAND} -E env ${env} ${EXE} -functions
                OUTPUT_VARIABLE listed RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${EXE} -functions failed: ${status}")
endif()
string(REGEX MATCHALL "[A-Za-z_][A-Za-z0-9_]*\\(\\)" functions "${listed}")
set(content "")
foreach(function IN LISTS functions)
    string(REPLACE "()" "" function "${function}")
    string(APPEND content "add_test([=[${NAME}/${function}]=] [==[${EXE}]==] ${function})\n")
    string(APPEND content "set_tests_properties([=[${NAME}/${function}]=] PROPERTIES TIMEOUT ${TIMEOUT} ENVIRONMENT [==[${env}]==])\n")
endforeach()
file(WRITE "${OUT}" "${content}")
