# The moving pieces' sections (1-6-1 to 1-6-6 of the tests), each played to
# its end from recorded keys: a raft run by its switch carries her over spikes
# (a flip asked for on the way is refused), an elevator lifts her up a cliff,
# a sinking platform, panes of glass and an elastomer take her over what she
# could not cross, and a floor of dominoes crumbles under her into the tunnel
# below. Each section's key (a check point) is passed while its piece is on its
# way: a run cut off there leaves a save, and the section recovered from it has
# every moving piece where it was (within one cell) and in the state it was; the
# raft section recovered is then played to its end from there.
# Run as: cmake -DGAME=path/to/palewayfare -DWORK=dir -P CheckMovingPieces.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
include(${CMAKE_CURRENT_LIST_DIR}/ReplayRuns.cmake)
set(head "palewayfare-replay 1\n")
set(limit --frames 1500)

set(raft_keys "10 right down\n285 right up\n540 right down\n541 a down\n548 a up\n580 right up\n783 right down\n")
set(elevator_keys "10 right down\n")
set(floating_keys "10 right down\n289 a down\n295 a up\n334 right up\n355 right down\n373 a down\n380 a up\n")
set(glass_keys "10 right down\n288 a down\n295 a up\n340 a down\n347 a up\n392 a down\n399 a up\n444 a down\n451 a up\n")
set(elastomer_keys "10 right down\n320 a down\n327 a up\n")
set(domino_keys "10 right down\n")

# The raft: a flip asked for while she rides (frame 700) is refused.
string(REPLACE "783 right down" "700 b down\n706 b up\n783 right down" raft_and_flip "${raft_keys}")
expect_outcome(raft "${head}level 1_6_1\n${raft_and_flip}" complete ${limit})
file(READ ${WORK}/raft.json result)
string(JSON flips GET "${result}" flips)
if(NOT flips EQUAL 0)
  message(FATAL_ERROR "raft: she flipped ${flips} time(s) while the raft carried her")
endif()
expect_outcome(elevator "${head}level 1_6_2\n${elevator_keys}" complete ${limit})
expect_outcome(floating "${head}level 1_6_3\n${floating_keys}" complete ${limit})
expect_outcome(glass "${head}level 1_6_4\n${glass_keys}" complete ${limit})
expect_outcome(elastomer "${head}level 1_6_5\n${elastomer_keys}" complete ${limit})
expect_outcome(dominoes "${head}level 1_6_6\n${domino_keys}" complete ${limit})
# Walking on without the bounce she never gets over the wall.
expect_outcome(no_bounce "${head}level 1_6_5\n10 right down\n" running ${limit})

# The units of world 0 named `unit` in a state dump, as "x;y;state" entries
# (state -1 for none).
function(units_of dump unit out)
  set(found "")
  string(JSON count LENGTH "${dump}" worlds 0 units)
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${last})
    string(JSON name GET "${dump}" worlds 0 units ${i} name)
    if(name STREQUAL unit)
      string(JSON x GET "${dump}" worlds 0 units ${i} x)
      string(JSON y GET "${dump}" worlds 0 units ${i} y)
      string(JSON state ERROR_VARIABLE none GET "${dump}" worlds 0 units ${i} state)
      if(none)
        set(state -1)
      endif()
      list(APPEND found "${x}:${y}:${state}")
    endif()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

# Plays `keys` of `level` to frame `cut` (just past the key: the run ends there
# and writes its save), then recovers the section for one frame. Every unit
# named in ARGN must be there as many times as before, each within one cell of
# where it was and in the same state.
function(check_recovery name level keys cut)
  run_replay(${name}_cut "${head}level ${level}\n${keys}" --frames ${cut})
  if(NOT EXISTS ${WORK}/data-${name}_cut/${level}.sav)
    message(FATAL_ERROR "${name}: a run cut off at frame ${cut}, past the key, left no save")
  endif()
  execute_process(COMMAND ${GAME} --assets ${TEST_ASSETS} --headless --level ${level} --recover --frames 1
                          --data-dir ${WORK}/data-${name}_cut --dump-state ${WORK}/${name}-recovered.json
                  RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${name}: --recover exited ${rc}: ${err}")
  endif()
  file(READ ${WORK}/${name}_cut-state.json before)
  file(READ ${WORK}/${name}-recovered.json after)
  foreach(unit ${ARGN})
    units_of("${before}" ${unit} was)
    units_of("${after}" ${unit} now)
    list(LENGTH was n_was)
    list(LENGTH now n_now)
    if(NOT n_was EQUAL n_now OR n_was EQUAL 0)
      message(FATAL_ERROR "${name}: ${n_was} ${unit}(s) when saved, ${n_now} recovered")
    endif()
    math(EXPR last "${n_was} - 1")
    foreach(i RANGE ${last})
      list(GET was ${i} a)
      list(GET now ${i} b)
      string(REPLACE ":" ";" a "${a}")
      string(REPLACE ":" ";" b "${b}")
      list(GET a 0 ax)
      list(GET a 1 ay)
      list(GET a 2 as)
      list(GET b 0 bx)
      list(GET b 1 by)
      list(GET b 2 bs)
      # Whole points are enough for "within one cell".
      string(REGEX REPLACE "\\..*" "" ax "${ax}")
      string(REGEX REPLACE "\\..*" "" ay "${ay}")
      string(REGEX REPLACE "\\..*" "" bx "${bx}")
      string(REGEX REPLACE "\\..*" "" by "${by}")
      math(EXPR dx "${bx} - ${ax}")
      math(EXPR dy "${by} - ${ay}")
      if(dx LESS -64 OR dx GREATER 64 OR dy LESS -64 OR dy GREATER 64 OR NOT as EQUAL bs)
        message(FATAL_ERROR "${name}: ${unit} ${i} was at (${ax}, ${ay}) in state ${as}, "
                            "recovered at (${bx}, ${by}) in state ${bs}")
      endif()
    endforeach()
  endforeach()
endfunction()

# The raft half-way along its track and running, its switch on.
check_recovery(raft_mid 1_6_1 "${raft_keys}" 200 raft raft_switch)
# A ride half-way up the shaft (the shaft running).
check_recovery(elevator_mid 1_6_2 "${elevator_keys}" 235 raft elevator)
# The platform rising back from where she left it.
check_recovery(floating_mid 1_6_3 "${floating_keys}" 417 floating)
# The last pane still holding; the others gone for good.
check_recovery(glass_mid 1_6_4 "${glass_keys}" 481 glass)
# The elastomer behind her: it and its four edges (which it makes again) as they were.
check_recovery(elastomer_after 1_6_5 "${elastomer_keys}" 500 elastomer elastic_edge)
# Half the floor fallen, the chain on its way.
check_recovery(dominoes_mid 1_6_6 "${domino_keys}" 299 domino_item)
file(READ ${WORK}/dominoes_mid-recovered.json after)
units_of("${after}" domino_item dominoes)
string(REGEX MATCHALL ":2(;|$)" gone "${dominoes}")
string(REGEX MATCHALL ":0(;|$)" standing "${dominoes}")
list(LENGTH gone n_gone)
list(LENGTH standing n_standing)
if(n_gone EQUAL 0 OR n_standing EQUAL 0)
  message(FATAL_ERROR "dominoes: recovered ${dominoes}, not half fallen")
endif()

# The recovered raft section plays on as it was left: the same keys, from the
# key on, take her across on the raft that is still running.
set(from_key "1 right down\n86 right up\n341 right down\n342 a down\n349 a up\n381 right up\n584 right down\n")
file(WRITE ${WORK}/raft_on.txt "${head}level 1_6_1\n${from_key}")
execute_process(COMMAND ${GAME} --assets ${TEST_ASSETS} --headless --level 1_6_1 --recover --replay ${WORK}/raft_on.txt
                        --frames 1500 --data-dir ${WORK}/data-raft_mid_cut --result ${WORK}/raft_on.json
                RESULT_VARIABLE rc ERROR_VARIABLE err)
file(READ ${WORK}/raft_on.json result)
string(JSON got GET "${result}" outcome)
if(NOT rc EQUAL 0 OR NOT got STREQUAL "complete")
  message(FATAL_ERROR "the recovered raft section did not play to its end (exit ${rc}, outcome ${got}): ${err}")
endif()
