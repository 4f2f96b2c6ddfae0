# Fails when the binary BINARY has any symbol of the window model (kt::MainModel) linked into it; NM names
# the nm to use.
execute_process(COMMAND ${NM} -C ${BINARY} OUTPUT_VARIABLE symbols RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${NM} ${BINARY} failed: ${status}")
endif()
string(REGEX MATCHALL "kt::MainModel::[A-Za-z_~]+" found "${symbols}")
if(found)
    list(REMOVE_DUPLICATES found)
    message(FATAL_ERROR "${BINARY} links the window model: ${found}")
endif()
