# A level can be won and lost: a replay that walks the hero into the
# destination of section 1-2-1 ends "complete"; one that walks her into the
# stab of section 1-3-1 ends "dead". Both runs end with the level, long before
# 600 frames after their last key would. In section 1-1-1 the flip is locked
# until she picks up the flip item: a flip key before it does nothing, one
# after it turns the worlds. A one-way door holds her on its far side.
# Run as: cmake -DGAME=path/to/palewayfare -DWORK=dir -P CheckOutcomes.cmake
# The test sections (tests/assets/map) come first on the asset path and shadow
# the shipped maps of the same names.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
include(${CMAKE_CURRENT_LIST_DIR}/ReplayRuns.cmake)

# Right from frame 40, a jump onto the ledge at 215, and on to the destination.
expect_outcome(destination "palewayfare-replay 1\nlevel 1_2_1\n40 right down\n215 a down\n217 a up\n" complete)
# Right from frame 40 into the stab on the flat ground.
expect_outcome(stab "palewayfare-replay 1\nlevel 1_3_1\n40 right down\n" dead)

# Right from frame 40, jumps up the steps, the flip key at 250 (before the item,
# refused) and at 450 (after it, at the wall).
file(WRITE ${WORK}/item.txt "palewayfare-replay 1\nlevel 1_1_1\n40 right down\n120 a down\n122 a up\n200 a down\n202 a up\n250 b down\n252 b up\n272 a down\n274 a up\n450 b down\n452 b up\n")
foreach(frames 420 520)
  execute_process(COMMAND ${GAME} --assets ${TEST_ASSETS} --headless --replay ${WORK}/item.txt --frames ${frames} --data-dir ${WORK}/data-item-${frames}
                          --dump-state ${WORK}/item-${frames}.json
                  RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "flip item run: exit ${rc}: ${err}")
  endif()
  file(READ ${WORK}/item-${frames}.json dump)
  string(JSON flips${frames} GET "${dump}" flipCount)
endforeach()
if(NOT flips420 EQUAL 0 OR NOT flips520 EQUAL 1)
  message(FATAL_ERROR "flips ${flips420} before the item's flip key and ${flips520} after it, expected 0 and 1")
endif()

# The one-way door of the shipped section 1-6-3 (the test sections shadow it,
# so they stay off the asset path here) stands on its floor, two cells high:
# walked through rightwards, she is held on its far side, even jumping at it.
file(WRITE ${WORK}/door.txt "palewayfare-replay 1\nlevel 1_6_3\n30 right down\n400 right up\n410 left down\n470 a down\n472 a up\n600 left up\n")
execute_process(COMMAND ${GAME} --headless --replay ${WORK}/door.txt --frames 620 --dump-state ${WORK}/door-state.json
                        --data-dir ${WORK}/data-door
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "door run: exit ${rc}: ${err}")
endif()
file(READ ${WORK}/door-state.json dump)
string(JSON doors LENGTH "${dump}" worlds 0 units)
math(EXPR last "${doors} - 1")
foreach(i RANGE ${last})
  string(JSON name GET "${dump}" worlds 0 units ${i} name)
  if(name STREQUAL "one_side_door")
    string(JSON door_x GET "${dump}" worlds 0 units ${i} x)
  elseif(name STREQUAL "hero")
    string(JSON hero_x GET "${dump}" worlds 0 units ${i} x)
  endif()
endforeach()
if(NOT DEFINED door_x OR NOT DEFINED hero_x OR hero_x LESS door_x)
  message(FATAL_ERROR "1-6-3: she came back through the one-way door (hero at ${hero_x}, door at ${door_x})")
endif()

# The whole of section 1-1-1: up the steps, the flip item, flip at the wall,
# over the white world's pit, flip back, over the gap and the step, into the
# destination. Finishing it opens level 1-2, the test section, from the title.
expect_outcome(first "palewayfare-replay 1\nlevel 1_1_1\n40 right down\n120 a down\n122 a up\n200 a down\n202 a up\n272 a down\n274 a up\n450 b down\n452 b up\n540 right up\n560 left down\n572 a down\n574 a up\n628 left up\n660 b down\n662 b up\n740 right down\n835 a down\n837 a up\n965 a down\n967 a up\n" complete)

# The same from the title: a key leaves the title, the jump key enters the
# centred level (1-1, the only one open) from the selection strip, and the keys
# of section 1-1-1 follow, counted from the run's first frame (its first level
# frame is the run's 201st).
set(from_title "palewayfare-replay 1\nlevel title\n60 a down\n62 a up\n200 a down\n202 a up\n")
foreach(event "40 right down" "120 a down" "122 a up" "200 a down" "202 a up" "272 a down" "274 a up" "450 b down"
              "452 b up" "540 right up" "560 left down" "572 a down" "574 a up" "628 left up" "660 b down" "662 b up"
              "740 right down" "835 a down" "837 a up" "965 a down" "967 a up")
  string(REPLACE " " ";" parts "${event}")
  list(GET parts 0 frame)
  list(GET parts 1 key)
  list(GET parts 2 state)
  math(EXPR frame "${frame} + 201")
  string(APPEND from_title "${frame} ${key} ${state}\n")
endforeach()
expect_outcome(from_title "${from_title}" complete)
file(READ ${WORK}/from_title.json result)
string(JSON level GET "${result}" level)
if(NOT level STREQUAL "1_1_1")
  message(FATAL_ERROR "the replay from the title played ${level}, expected 1_1_1")
endif()

# Recovering a section that has no recovery save starts it fresh, and says so.
execute_process(COMMAND ${GAME} --assets ${TEST_ASSETS} --headless --level 1_2_1 --recover --frames 30 --data-dir ${WORK}/data-recover
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "--recover without a save exited ${rc}: ${err}")
endif()
string(FIND "${err}" "1_2_1.sav" named)
if(named EQUAL -1)
  message(FATAL_ERROR "--recover without a save did not say so: ${err}")
endif()
