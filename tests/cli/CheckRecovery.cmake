# A death after a check point is not the end of the level. The recovery replay
# of 1-7 (tests/cli/fixtures/replays/1_7_1_recover.txt) dies on the spikes past
# the second check point, answers the recovery offer with pad A and finishes
# from the check point: "complete", one death, and in fewer frames than a
# restart could (the death's frame plus the whole level again); the attempt
# that finished began at the check point, so it is much shorter than the level.
# Cut off while the offer is still on screen, the run goes on through it to its
# last frame and reports the death; without a frame limit it ends with it. A
# death with nothing to recover (a first section, no check point) starts the
# level again at once, and the run goes on in the new attempt.
# Run as: cmake -DGAME=palewayfare -DREPLAY=<the replay> -DSOLUTION=content/replays/1_7_1.result.json -DWORK=dir -P CheckRecovery.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

function(run name)
  execute_process(COMMAND ${GAME} --headless --replay ${REPLAY} --result ${WORK}/${name}.json
                          --dump-state ${WORK}/${name}-state.json --data-dir ${WORK}/data-${name} ${ARGN}
                  RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${name}: exit ${rc}: ${err}")
  endif()
  file(READ ${WORK}/${name}.json result)
  set(result "${result}" PARENT_SCOPE)
endfunction()

file(READ ${SOLUTION} solution)
string(JSON whole GET "${solution}" frames)
# She dies at frame 1590, and the offer stands from about 1640 to the key at 1700.
set(death 1590)

run(recovered --frames 4000)
string(JSON outcome GET "${result}" outcome)
string(JSON deaths GET "${result}" deaths)
string(JSON frames GET "${result}" frames)
file(READ ${WORK}/recovered-state.json dump)
string(JSON attempt GET "${dump}" frame)
math(EXPR restart "${death} + ${whole}")
if(NOT outcome STREQUAL "complete" OR NOT deaths EQUAL 1)
  message(FATAL_ERROR "the recovered run did not finish after one death: ${result}")
endif()
if(NOT frames LESS restart)
  message(FATAL_ERROR "the recovered run took ${frames} frames, no fewer than a restart's ${restart}")
endif()
if(NOT attempt LESS whole)
  message(FATAL_ERROR "the finishing attempt took ${attempt} frames, as long as the whole level (${whole}): not from the check point")
endif()

run(on_the_offer --frames 1690)
string(JSON outcome GET "${result}" outcome)
string(JSON frames GET "${result}" frames)
file(READ ${WORK}/on_the_offer-state.json dump)
string(JSON last GET "${dump}" frame)
# The result is the death's; the run itself went on to its 1690th frame.
if(NOT outcome STREQUAL "dead" OR frames GREATER 1600 OR last LESS 1680)
  message(FATAL_ERROR "cut off on the offer: expected the death's result and a run to frame 1690, got ${result} and frame ${last}")
endif()

run(unlimited)
string(JSON outcome GET "${result}" outcome)
string(JSON frames GET "${result}" frames)
if(NOT outcome STREQUAL "dead" OR frames GREATER 1600)
  message(FATAL_ERROR "without a frame limit the run should end with the death: ${result}")
endif()

# Into the stab of the test section 1-3-1, which has no check point: no offer,
# a new attempt, and the result is still the death's.
set(TEST_ASSETS ${CMAKE_CURRENT_LIST_DIR}/../assets)
file(WRITE ${WORK}/stab.txt "palewayfare-replay 1\nlevel 1_3_1\n40 right down\n")
execute_process(COMMAND ${GAME} --assets ${TEST_ASSETS} --headless --replay ${WORK}/stab.txt --frames 400
                        --result ${WORK}/stab.json --dump-state ${WORK}/stab-state.json --data-dir ${WORK}/data-stab
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "stab: exit ${rc}: ${err}")
endif()
file(READ ${WORK}/stab.json result)
file(READ ${WORK}/stab-state.json dump)
string(JSON outcome GET "${result}" outcome)
string(JSON attempt GET "${dump}" frame)
string(JSON hero GET "${dump}" worlds 0 units 0 state)
if(NOT outcome STREQUAL "dead" OR NOT attempt LESS 300 OR hero EQUAL 7)
  message(FATAL_ERROR "after a death with nothing to recover the level should have started again: ${result}, attempt at frame ${attempt}, hero state ${hero}")
endif()
