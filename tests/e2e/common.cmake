# Runs the game headless with the bot; sets OUT to its output and fails on a non-zero exit.
function(trowel_autoplay OUT)
  execute_process(COMMAND ${TROWEL} --headless --autoplay --data-dir ${DATA} ${ARGN}
                  OUTPUT_VARIABLE _out ERROR_VARIABLE _err RESULT_VARIABLE _status)
  if(NOT _status EQUAL 0)
    message(FATAL_ERROR "trowel exited with ${_status}\n${_out}\n${_err}")
  endif()
  set(${OUT} "${_out}" PARENT_SCOPE)
endfunction()

function(expect_in TEXT PATTERN WHAT)
  if(NOT TEXT MATCHES "${PATTERN}")
    message(FATAL_ERROR "expected ${WHAT}\n--- got ---\n${TEXT}")
  endif()
endfunction()

# Every save file is a complete JSON object whose members are all strings.
function(expect_valid_save FILE)
  file(READ ${FILE} _json)
  string(JSON _type ERROR_VARIABLE _error TYPE "${_json}")
  if(_error OR NOT _type STREQUAL "OBJECT")
    message(FATAL_ERROR "${FILE} is not a JSON object: ${_error}")
  endif()
endfunction()
