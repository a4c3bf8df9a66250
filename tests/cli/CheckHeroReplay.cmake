# The hero under recorded keys on the test section 1-2-1: two seconds of right
# move her more than two blocks; a jump lifts her onto the ledge and she lands;
# the flip key makes the white world current once the turn is over, and the
# same replay gives the same state every time.
# Run as: cmake -DGAME=path/to/palewayfare -DWORK=dir -P CheckHeroReplay.cmake
# The test sections (tests/assets/map) come first on the asset path and shadow
# the shipped maps of the same names.
set(TEST_ASSETS ${CMAKE_CURRENT_LIST_DIR}/../assets)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(WRITE ${WORK}/hero.txt "palewayfare-replay 1\nlevel 1_2_1\n40 right down\n215 a down\n217 a up\n470 right up\n520 b down\n522 b up\n")

# Runs the replay for `frames` frames and reads the black world's hero into
# x, y and state, the current world and the flip count.
function(run_until frames name)
  execute_process(COMMAND ${GAME} --assets ${TEST_ASSETS} --headless --replay ${WORK}/hero.txt --frames ${frames}
                          --data-dir ${WORK}/data-${name} --dump-state ${WORK}/${name}.json
                  RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${frames} frames: exit ${rc}: ${err}")
  endif()
  file(READ ${WORK}/${name}.json dump)
  string(JSON count LENGTH "${dump}" worlds 0 units)
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${last})
    string(JSON unit GET "${dump}" worlds 0 units ${i} name)
    if(unit STREQUAL "hero")
      string(JSON x GET "${dump}" worlds 0 units ${i} x)
      string(JSON y GET "${dump}" worlds 0 units ${i} y)
      string(JSON state GET "${dump}" worlds 0 units ${i} state)
    endif()
  endforeach()
  string(JSON world GET "${dump}" currentWorld)
  string(JSON flips GET "${dump}" flipCount)
  set(x ${x} PARENT_SCOPE)
  set(y ${y} PARENT_SCOPE)
  set(state ${state} PARENT_SCOPE)
  set(world ${world} PARENT_SCOPE)
  set(flips ${flips} PARENT_SCOPE)
  set(dump "${dump}" PARENT_SCOPE)
endfunction()

# She starts at x 224, feet at y 256.
run_until(160 walked)
if(x LESS 352)
  message(FATAL_ERROR "two seconds of right took her only to x ${x}")
endif()
run_until(240 jumping)
if(NOT y GREATER 300 OR NOT state EQUAL 2)
  message(FATAL_ERROR "after the jump key she is at y ${y} in state ${state}, not in the air")
endif()
run_until(300 landed)
if(NOT y GREATER 300 OR state EQUAL 2)
  message(FATAL_ERROR "she has not landed on the ledge: y ${y}, state ${state}")
endif()
run_until(600 flipped)
if(NOT world EQUAL 1 OR NOT flips EQUAL 1)
  message(FATAL_ERROR "after the flip the current world is ${world} with ${flips} flips")
endif()
set(first "${dump}")
run_until(600 again)
if(NOT dump STREQUAL first)
  message(FATAL_ERROR "the same replay gave two different states")
endif()
