# Runs the game with a command line it must refuse: exit status 2 and a message on standard error.
separate_arguments(args UNIX_COMMAND "${ARGS}")
execute_process(COMMAND ${EXE} ${args} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 2 OR NOT err MATCHES "${SAYS}")
  message(FATAL_ERROR "cradlecare ${ARGS}: exit status ${rc}, wanted 2 and '${SAYS}'\n${out}${err}")
endif()
