# The bot's purchase policies: buying only what gates require still finishes the game; buying
# nothing stops at the first gate a level cannot be finished without (level 3's).
include(${CMAKE_CURRENT_LIST_DIR}/common.cmake)
file(REMOVE_RECURSE ${DATA})
trowel_autoplay(out --seed ${SEED} --autoplay-buys gates)
foreach(level 1 2 3 4 5)
  expect_in("${out}" "Level ${level} complete: [0-9]+ cells dug, [0-9]+ pieces shown, 0 upgrades"
            "level ${level} to be completed without upgrades")
endforeach()

file(REMOVE_RECURSE ${DATA})
execute_process(COMMAND ${TROWEL} --headless --autoplay --data-dir ${DATA} --seed ${SEED} --autoplay-buys nothing
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
file(REMOVE_RECURSE ${DATA})
if(NOT status EQUAL 1)
  message(FATAL_ERROR "the bot buying nothing exited with ${status}, not 1\n${out}\n${err}")
endif()
expect_in("${out}" "Level 2 complete" "level 2 to be completed")
expect_in("${out}" "Autoplay stuck: stopped by the gate level3_gate \\(price 120\\) in level 3"
          "the bot to stop at level 3's gate")
if(out MATCHES "Level 3 complete")
  message(FATAL_ERROR "the bot finished level 3 without buying its gate\n${out}")
endif()
