# Fails when the binary BINARY has any symbol of the window model (kt::MainModel) or of the presenters on it
# linked into it; NM names the nm to use.
execute_process(COMMAND ${NM} -C ${BINARY} OUTPUT_VARIABLE symbols RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${NM} ${BINARY} failed: ${status}")
endif()
string(REGEX MATCHALL
       "kt::(MainModel|MainController|LinkPresenter|DeviceCommands|RecordCommands|ReportCommands|ArchiveCommands)::[A-Za-z_~]+"
       found "${symbols}")
if(found)
    list(REMOVE_DUPLICATES found)
    message(FATAL_ERROR "${BINARY} links the window model or a presenter: ${found}")
endif()
