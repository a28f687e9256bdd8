# Runs the content check and the game on one bad content folder: both must exit 2, and the
# fault the game stops on must be among those the check lists, word for word.
execute_process(COMMAND ${CHECK} ${CONTENT} RESULT_VARIABLE check_status OUTPUT_VARIABLE check_out
                ERROR_VARIABLE check_err)
if(NOT check_status EQUAL 2)
  message(FATAL_ERROR "the check exited ${check_status}, not 2\n${check_out}${check_err}")
endif()
file(REMOVE_RECURSE ${DATA})
execute_process(COMMAND ${TROWEL} --headless --frames 5 --content ${CONTENT} --data-dir ${DATA}
                RESULT_VARIABLE game_status OUTPUT_VARIABLE game_out ERROR_VARIABLE game_err)
file(REMOVE_RECURSE ${DATA})
if(NOT game_status EQUAL 2)
  message(FATAL_ERROR "the game exited ${game_status}, not 2\n${game_out}${game_err}")
endif()
string(REGEX MATCH "trowel: bad content: ([^\n]*)" _ "${game_err}")
set(refusal "${CMAKE_MATCH_1}")
string(FIND "${check_out}" "${refusal}\n" at)
if(refusal STREQUAL "" OR at EQUAL -1)
  message(FATAL_ERROR "the game's fault \"${refusal}\" is not among the check's:\n${check_out}")
endif()
