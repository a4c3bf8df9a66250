# A recorded replay carries the fingerprint of its section's maps; played on
# maps that differ it is refused before its first key: exit 1, and a message
# that says the replay is stale and names the section.
# Run as: cmake -DGAME=path/to/palewayfare -DWORK=dir -P CheckStaleReplay.cmake
# The test sections (tests/assets/map) come first on the asset path and shadow
# the shipped maps of the same names.
set(TEST_ASSETS ${CMAKE_CURRENT_LIST_DIR}/../assets)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(WRITE ${WORK}/keys.txt "palewayfare-replay 1\nlevel 1_1_1\n5 right down\n")
execute_process(COMMAND ${GAME} --assets ${TEST_ASSETS} --headless --replay ${WORK}/keys.txt --record ${WORK}/recorded.txt --frames 30
                        --data-dir ${WORK}/data-record
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "recording: exit ${rc}: ${err}")
endif()
file(READ ${WORK}/recorded.txt recorded)
if(NOT recorded MATCHES "\nmaps [0-9a-f]+\n")
  message(FATAL_ERROR "the recording carries no maps line:\n${recorded}")
endif()
# The same keys and fingerprint play again.
execute_process(COMMAND ${GAME} --assets ${TEST_ASSETS} --headless --replay ${WORK}/recorded.txt --frames 30 --data-dir ${WORK}/data-again
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "replaying the recording: exit ${rc}: ${err}")
endif()
string(REGEX REPLACE "\nmaps [0-9a-f]+\n" "\nmaps 00000000\n" stale "${recorded}")
file(WRITE ${WORK}/stale.txt "${stale}")
execute_process(COMMAND ${GAME} --assets ${TEST_ASSETS} --headless --replay ${WORK}/stale.txt --frames 30 --data-dir ${WORK}/data-stale
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 1 OR NOT err MATCHES "replay is stale" OR NOT err MATCHES "1_1_1")
  message(FATAL_ERROR "a stale replay: exit ${rc}, expected 1 with a message naming 1_1_1: ${err}")
endif()
