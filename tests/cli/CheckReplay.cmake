# Recorded keys: a malformed replay stops the run before it starts (exit 2, the
# line named), a missing one too (exit 1); a good one is fed in at its frames, recorded back identically,
# ends 600 frames after its last key and leaves a result; outputs go where they
# point (standard output, through a symlink).
# Run as: cmake -DGAME=path/to/palewayfare -DWORK=dir -P CheckReplay.cmake
# The test sections (tests/assets/map) come first on the asset path and shadow
# the shipped maps of the same names.
set(TEST_ASSETS ${CMAKE_CURRENT_LIST_DIR}/../assets)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
# A frame no run reaches is as malformed as an unknown key.
file(WRITE ${WORK}/bad.txt "palewayfare-replay 1\nlevel 1_1_1\n30 right down\n40 sideways down\n")
file(WRITE ${WORK}/far.txt "palewayfare-replay 1\nlevel 1_1_1\n2147483647 right down\n")
foreach(bad bad.txt:4 far.txt:3)
  string(REPLACE ":" ";" parts ${bad})
  list(GET parts 0 name)
  execute_process(COMMAND ${GAME} --assets ${TEST_ASSETS} --headless --replay ${WORK}/${name} --data-dir ${WORK}/data
                  RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 2)
    message(FATAL_ERROR "the malformed replay ${name} exited ${rc}, expected 2")
  endif()
  string(FIND "${err}" "${bad}:" named)
  if(named EQUAL -1)
    message(FATAL_ERROR "the message does not name ${bad}: ${err}")
  endif()
endforeach()

execute_process(COMMAND ${GAME} --assets ${TEST_ASSETS} --headless --replay ${WORK}/missing.txt --data-dir ${WORK}/data
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 1)
  message(FATAL_ERROR "a missing replay exited ${rc}, expected 1")
endif()

set(keys "30 right down\n95 a down\n97 a up\n140 right up\n")
file(WRITE ${WORK}/good.txt "palewayfare-replay 1\nlevel 1_1_1\n# frame key state\n${keys}")
execute_process(COMMAND ${GAME} --assets ${TEST_ASSETS} --headless --replay ${WORK}/good.txt --record ${WORK}/again.txt
                        --result ${WORK}/result.json --data-dir ${WORK}/data
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the replay run exited ${rc}: ${err}")
endif()
file(READ ${WORK}/again.txt again)
string(FIND "${again}" "${keys}" same)
if(same EQUAL -1)
  message(FATAL_ERROR "the recording differs from the replay:\n${again}")
endif()
file(READ ${WORK}/result.json result)
string(JSON level GET "${result}" level)
string(JSON outcome GET "${result}" outcome)
string(JSON frames GET "${result}" frames)
if(NOT level STREQUAL "1_1_1" OR NOT outcome STREQUAL "running" OR NOT frames EQUAL 741)
  message(FATAL_ERROR "unexpected result: ${result}")
endif()

# Outputs are written where they point: standard output gets the result, and
# a symlinked record file stays a link whose target gets the keys.
file(MAKE_DIRECTORY ${WORK}/real)
file(REMOVE ${WORK}/linked.txt)
file(CREATE_LINK real/record.txt ${WORK}/linked.txt SYMBOLIC)
execute_process(COMMAND ${GAME} --assets ${TEST_ASSETS} --headless --replay ${WORK}/good.txt --record ${WORK}/linked.txt
                        --result /dev/stdout --data-dir ${WORK}/data
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the run with --result /dev/stdout exited ${rc}: ${err}")
endif()
string(JSON outcome ERROR_VARIABLE bad GET "${out}" outcome)
if(bad OR NOT outcome STREQUAL "running")
  message(FATAL_ERROR "--result /dev/stdout printed no result: '${out}'")
endif()
if(NOT IS_SYMLINK ${WORK}/linked.txt OR NOT EXISTS ${WORK}/real/record.txt)
  message(FATAL_ERROR "--record replaced its symlink instead of writing the file it names")
endif()
file(READ ${WORK}/real/record.txt linkedAgain)
string(FIND "${linkedAgain}" "${keys}" same)
if(same EQUAL -1)
  message(FATAL_ERROR "the recording through the symlink differs from the replay:\n${linkedAgain}")
endif()

# A run with the reduced-motion flip records it in its replay, and the replay
# plays back with that flip whatever the player's setting: the world waits
# less than for the turn, so the same keys played with the turn end elsewhere.
set(keys "20 right down\n40 b down\n42 b up\n90 right up\n")
file(WRITE ${WORK}/flip.txt "palewayfare-replay 1\nlevel 1_2_1\n${keys}")
function(hero_x name)
  file(READ ${WORK}/${name}-state.json dump)
  string(JSON world GET "${dump}" currentWorld)
  string(JSON count LENGTH "${dump}" worlds ${world} units)
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${last})
    string(JSON unit GET "${dump}" worlds ${world} units ${i} name)
    if(unit STREQUAL "hero")
      string(JSON x GET "${dump}" worlds ${world} units ${i} x)
      set(${name}_x ${x} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "${name}: no hero in the state dump")
endfunction()
function(flip_run name replay)
  execute_process(COMMAND ${GAME} --assets ${TEST_ASSETS} --headless --replay ${replay} --frames 200 ${ARGN}
                          --dump-state ${WORK}/${name}-state.json --data-dir ${WORK}/data-${name}
                  RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${name}: exit ${rc}: ${err}")
  endif()
  hero_x(${name})
  set(${name}_x ${${name}_x} PARENT_SCOPE)
endfunction()
flip_run(fade ${WORK}/flip.txt --reduced-motion --record ${WORK}/flip-recorded.txt)
flip_run(again ${WORK}/flip-recorded.txt)
flip_run(turn ${WORK}/flip.txt)
file(READ ${WORK}/flip-recorded.txt recorded)
string(FIND "${recorded}" "motion reduced\n" said)
if(said EQUAL -1)
  message(FATAL_ERROR "the reduced-motion recording does not say so:\n${recorded}")
endif()
if(NOT fade_x EQUAL again_x)
  message(FATAL_ERROR "the recorded reduced-motion run played back differently: ${fade_x} then ${again_x}")
endif()
if(fade_x EQUAL turn_x)
  message(FATAL_ERROR "the turn and the cross-fade left the hero at the same place (${fade_x}): the flip's length did not change")
endif()
