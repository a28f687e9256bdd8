# Runs trowel on a bad content folder: it must exit 2, name the fault and write no data.
file(REMOVE_RECURSE ${DATA})
execute_process(COMMAND ${TROWEL} --headless --frames 5 --content ${CONTENT} --data-dir ${DATA}
                RESULT_VARIABLE status ERROR_VARIABLE err OUTPUT_VARIABLE out)
if(NOT status EQUAL 2)
  message(FATAL_ERROR "expected exit status 2, got ${status}\n${out}${err}")
endif()
if(NOT err MATCHES "Scenes/UnknownType.json: Root: components\\[0\\]: unknown component type")
  message(FATAL_ERROR "the error does not name the file, object and field:\n${err}")
endif()
if(EXISTS ${DATA})
  message(FATAL_ERROR "a bad content run wrote to the data directory")
endif()
