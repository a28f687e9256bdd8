# Runs trowel with ARGS (a ;-list): it must exit with EXPECT, print MATCH (a regex) on its
# error stream, and never reach a frame (no "Run:" line).
execute_process(COMMAND ${TROWEL} ${ARGS} RESULT_VARIABLE status ERROR_VARIABLE err OUTPUT_VARIABLE out)
if(NOT status EQUAL ${EXPECT})
  message(FATAL_ERROR "expected exit status ${EXPECT}, got ${status}\n${out}${err}")
endif()
if(NOT err MATCHES "${MATCH}")
  message(FATAL_ERROR "the message does not match \"${MATCH}\":\n${err}")
endif()
if(out MATCHES "Run:")
  message(FATAL_ERROR "the run started:\n${out}")
endif()
