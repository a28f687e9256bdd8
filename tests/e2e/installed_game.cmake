# Installs into a scratch prefix and plays from there with the source tree's content out of
# reach, so the installed game can only find the content installed beside it.
include(${CMAKE_CURRENT_LIST_DIR}/common.cmake)
file(REMOVE_RECURSE ${PREFIX} ${DATA})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                OUTPUT_QUIET ERROR_VARIABLE _err RESULT_VARIABLE _status)
if(NOT _status EQUAL 0)
  message(FATAL_ERROR "install failed: ${_err}")
endif()
foreach(_file bin/trowel bin/trowel-content-check share/trowel/content/build.json
              share/applications/trowel.desktop share/icons/hicolor/256x256/apps/trowel.png
              share/doc/trowel/README.md)
  if(NOT EXISTS ${PREFIX}/${_file})
    message(FATAL_ERROR "the install lacks ${_file}")
  endif()
endforeach()

find_program(_validate desktop-file-validate)
if(_validate)
  execute_process(COMMAND ${_validate} ${PREFIX}/share/applications/trowel.desktop
                  OUTPUT_VARIABLE _out ERROR_VARIABLE _out RESULT_VARIABLE _status)
  if(NOT _status EQUAL 0)
    message(FATAL_ERROR "the launcher entry is not valid:\n${_out}")
  endif()
endif()

# A private mount namespace hides the source content from this run only; the other tests keep it.
set(_hide unshare --user --map-root-user --mount sh -c
          "mount -t tmpfs none \"$0\" && exec \"$@\"" ${SOURCE_CONTENT})
execute_process(COMMAND ${_hide} true RESULT_VARIABLE _status OUTPUT_QUIET ERROR_QUIET)
if(NOT _status EQUAL 0)
  message(STATUS "no private mount namespace here; the source content stays visible to this run")
  set(_hide "")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=TROWEL_CONTENT_DIR ${_hide}
                        ${PREFIX}/bin/trowel --headless --autoplay --seconds 30 --data-dir ${DATA}
                OUTPUT_VARIABLE _out ERROR_VARIABLE _err RESULT_VARIABLE _status)
if(NOT _status EQUAL 0)
  message(FATAL_ERROR "the installed game exited with ${_status}\n${_out}\n${_err}")
endif()
expect_in("${_out}" "Run: 1800 frames" "a 30 s run of the installed game")
expect_valid_save(${DATA}/SaveData)

execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=TROWEL_CONTENT_DIR ${_hide}
                        ${PREFIX}/bin/trowel-content-check
                OUTPUT_VARIABLE _out ERROR_VARIABLE _err RESULT_VARIABLE _status)
if(NOT _status EQUAL 0)
  message(FATAL_ERROR "the installed content check failed (${_status})\n${_out}\n${_err}")
endif()
expect_in("${_out}" "share/trowel/content: 0 fault" "the installed content to be checked")

execute_process(COMMAND ${PREFIX}/bin/trowel --version OUTPUT_VARIABLE _out RESULT_VARIABLE _status)
if(NOT _status EQUAL 0 OR NOT _out MATCHES "^trowel [0-9]+\\.[0-9]+\\.[0-9]+ \\(build [0-9]+\\)\n$")
  message(FATAL_ERROR "--version said (${_status}): ${_out}")
endif()

# Without any content the game says where it looked and stops with status 2, writing nothing.
if(_hide)
  file(RENAME ${PREFIX}/share/trowel/content ${PREFIX}/share/trowel/moved)
  file(REMOVE_RECURSE ${DATA})
  execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=TROWEL_CONTENT_DIR ${_hide}
                          ${PREFIX}/bin/trowel --headless --data-dir ${DATA}
                  OUTPUT_VARIABLE _out ERROR_VARIABLE _err RESULT_VARIABLE _status)
  if(NOT _status EQUAL 2)
    message(FATAL_ERROR "a run without content exited with ${_status}\n${_out}\n${_err}")
  endif()
  expect_in("${_err}" "no content folder found; looked in:\n  ${PREFIX}/share/trowel/content\n  ${SOURCE_CONTENT}\n"
            "both places named")
  if(EXISTS ${DATA})
    message(FATAL_ERROR "a run without content wrote ${DATA}")
  endif()
endif()
file(REMOVE_RECURSE ${PREFIX} ${DATA})
