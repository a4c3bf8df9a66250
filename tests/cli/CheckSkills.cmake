# The skill sections, played from recorded keys, each in the section of its
# chapter that teaches it: the gravity flip (2-1-1: the item, a jump into the
# token, the roof walked upside down, the token turned half round), the clone
# (3-1-1: the clone key refused before the item, then the swap to the clone
# beyond the wall, which turns the worlds without counting a flip) and the blur
# (4-1-1: made in the zone, then a flip through the carved floor). Each is cut
# off once past its check point while the skill is in effect; the recovered
# section has the skill state exactly (state dump) and plays on to its end.
# The user file counts each skill's uses. A save holding a clone in chapter 1
# is set aside, and the section starts from its maps.
# Run as: cmake -DGAME=path/to/palewayfare -DWORK=dir [-DPWDATA=path/to/pwdata] -P CheckSkills.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
include(${CMAKE_CURRENT_LIST_DIR}/ReplayRuns.cmake)
set(head "palewayfare-replay 1\n")
set(limit --frames 1500)

# The first character of world `world` standing at x within `slack` of `near`
# (the hidden twin waits at -300): its index in out_index, or a failure.
function(shown_character dump world near slack out_index)
  string(JSON count LENGTH "${dump}" worlds ${world} units)
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${last})
    string(JSON type GET "${dump}" worlds ${world} units ${i} entityType)
    string(JSON x GET "${dump}" worlds ${world} units ${i} x)
    if(type STREQUAL "character" AND x GREATER_EQUAL 0)
      math(EXPR low "${near} - ${slack}")
      math(EXPR high "${near} + ${slack}")
      if(x GREATER_EQUAL ${low} AND x LESS_EQUAL ${high})
        set(${out_index} ${i} PARENT_SCOPE)
        return()
      endif()
    endif()
  endforeach()
  message(FATAL_ERROR "no character of world ${world} near x ${near}:\n${dump}")
endfunction()

function(expect_equal what got want)
  if(NOT "${got}" STREQUAL "${want}")
    message(FATAL_ERROR "${what}: ${got}, expected ${want}")
  endif()
endfunction()

# Cut off after the check point: the save is written on the way out; the
# section recovered from it is dumped a few frames in (WORK/<name>-recovered.json).
function(recover name replay frames)
  run_replay(${name} "${replay}" --frames ${frames})
  string(REGEX MATCH "level ([0-9_]+)" _ "${replay}")
  recover_saved(${name} ${CMAKE_MATCH_1} 5)
endfunction()

# The recovered section of `name` plays on from its save under `keys` to the end.
function(plays_on name section keys)
  file(WRITE ${WORK}/${name}-on.txt "${head}level ${section}\n${keys}")
  execute_process(COMMAND ${GAME} --assets ${TEST_ASSETS} --headless --level ${section} --recover
                          --replay ${WORK}/${name}-on.txt ${limit} --data-dir ${WORK}/data-${name}
                          --result ${WORK}/${name}-on.json
                  RESULT_VARIABLE rc ERROR_VARIABLE err)
  file(READ ${WORK}/${name}-on.json result)
  string(JSON outcome GET "${result}" outcome)
  if(NOT rc EQUAL 0 OR NOT outcome STREQUAL "complete")
    message(FATAL_ERROR "${name}: the recovered section does not play on to its end (exit ${rc}): ${result}${err}")
  endif()
endfunction()

# A per-chapter statistic of the user file (needs pwdata to decode it).
function(expect_statistic name key chapter want)
  if(NOT PWDATA)
    return()
  endif()
  execute_process(COMMAND ${PWDATA} decode ${WORK}/data-${name}/palewayfare.data
                  OUTPUT_VARIABLE user RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${name}: pwdata cannot decode the user file")
  endif()
  math(EXPR index "${chapter} - 1")
  string(JSON got ERROR_VARIABLE missing GET "${user}" Configure ${key} ${index})
  if(missing)
    set(got 0)
  endif()
  expect_equal("${name}: ${key} of chapter ${chapter}" "${got}" "${want}")
endfunction()

# ---- the gravity flip ----------------------------------------------------------------
set(gravity "${head}level 2_1_1\n10 right down\n185 a down\n190 a up\n")
expect_outcome(gravity "${gravity}" complete ${limit})
# Up at the token, down again at the one turned half round: two turns.
expect_statistic(gravity FlipGravityTimes 2 2)
recover(gravity_mid "${gravity}" 500)
file(READ ${WORK}/gravity_mid-recovered.json dump)
# At the key under the roof (column 28, 1824 its middle), hanging from it.
shown_character("${dump}" 0 1824 60 hero)
string(JSON y GET "${dump}" worlds 0 units ${hero} y)
string(JSON gravity_black GET "${dump}" worlds 0 units ${hero} gravity)
expect_equal("recovered hero's gravity (1 up)" "${gravity_black}" 1)
if(y LESS 570)
  message(FATAL_ERROR "the recovered hero should hang from the roof (its underside at 576), she is at y ${y}")
endif()
# Her twin keeps the same gravity.
string(JSON count LENGTH "${dump}" worlds 1 units)
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  string(JSON type GET "${dump}" worlds 1 units ${i} entityType)
  if(type STREQUAL "character")
    string(JSON twin_gravity GET "${dump}" worlds 1 units ${i} gravity)
    expect_equal("recovered twin's gravity" "${twin_gravity}" 1)
  endif()
endforeach()
string(JSON open GET "${dump}" skills canFlipGravity)
expect_equal("recovered gravity skill" "${open}" ON)
plays_on(gravity_mid 2_1_1 "10 right down\n")

# ---- the clone -----------------------------------------------------------------------
# The clone key before the item does nothing; after it the clone takes over.
set(clone "${head}level 3_1_1\n20 y down\n22 y up\n30 right down\n150 right up\n160 y down\n162 y up\n240 left down\n")
expect_outcome(clone "${clone}" complete ${limit})
file(READ ${WORK}/clone.json result)
string(JSON turns GET "${result}" flips)
expect_equal("turns of the worlds in the clone section" "${turns}" 1)
# The turn to the clone is not one of the player's flips.
expect_statistic(clone FlipTimes 3 0)
expect_statistic(clone ClonedTimes 3 1)
recover(clone_mid "${clone}" 500)
file(READ ${WORK}/clone_mid-recovered.json dump)
string(JSON world GET "${dump}" currentWorld)
string(JSON cloned GET "${dump}" skills cloned)
string(JSON current GET "${dump}" skills hero)
expect_equal("recovered current world (the clone's)" "${world}" 1)
expect_equal("recovered clone swap" "${cloned}" ON)
# The clone in control at the key (white column 16, 1056 its middle), the hero
# left where she stood in the black world, before the wall.
shown_character("${dump}" 1 1056 60 clone_index)
string(JSON clone_id GET "${dump}" worlds 1 units ${clone_index} id)
expect_equal("the hero in control after recovery" "${current}" "${clone_id}")
shown_character("${dump}" 0 650 60 hero)
plays_on(clone_mid 3_1_1 "10 left down\n")

# ---- the blur ------------------------------------------------------------------------
# In the zone, the blur; a flip from there drops her through the carved floor.
set(blur "${head}level 4_1_1\n10 right down\n306 right up\n330 x down\n332 x up\n345 b down\n347 b up\n480 left down\n")
expect_outcome(blur "${blur}" complete ${limit})
expect_statistic(blur BlurTerrainTimes 4 1)
expect_statistic(blur FlipTimes 4 1)
recover(blur_mid "${blur}" 575)
file(READ ${WORK}/blur_mid-recovered.json dump)
foreach(key hasBlur isCurrentBlack x y)
  string(JSON ${key} GET "${dump}" skills blur ${key})
endforeach()
expect_equal("recovered blur" "${hasBlur} ${isCurrentBlack} ${x} ${y}" "ON ON 1280.0 320.0")
# Its twin carves white cells (27, 18) and (28, 19), rows 5 and 4 from the top;
# the black tunnel under it stays open (row 4, line 19).
string(JSON white_top GET "${dump}" worlds 1 blocks 4)
string(JSON white_next GET "${dump}" worlds 1 blocks 5)
string(SUBSTRING "${white_top}" 26 4 top)
string(SUBSTRING "${white_next}" 26 4 next)
expect_equal("recovered white floor over the cavity" "${top} ${next}" "#..# #..#")
# She is back in the white cavity (the current world), past the key.
string(JSON world GET "${dump}" currentWorld)
expect_equal("recovered current world" "${world}" 1)
shown_character("${dump}" 1 1600 60 hero)
plays_on(blur_mid 4_1_1 "10 left down\n")

# ---- a save the section cannot have ---------------------------------------------------
# A chapter-1 save that claims the heroes were swapped by a clone.
run_replay(checkpoint "${head}level 1_5_2\n10 right down\n600 a down\n608 a up\n" --frames 760)
if(PWDATA)
  set(save ${WORK}/data-checkpoint/1_5_2.sav)
  execute_process(COMMAND ${PWDATA} decode ${save} OUTPUT_VARIABLE text RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "pwdata cannot decode ${save}")
  endif()
  string(JSON text SET "${text}" universe isCloned true)
  file(WRITE ${WORK}/bad.json "${text}")
  execute_process(COMMAND ${PWDATA} encode ${WORK}/bad.json ${save} RESULT_VARIABLE rc)
  execute_process(COMMAND ${GAME} --assets ${TEST_ASSETS} --headless --level 1_5_2 --recover --frames 5
                          --data-dir ${WORK}/data-checkpoint --dump-state ${WORK}/bad-state.json
                  RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR NOT err MATCHES "holds a clone in chapter 1")
    message(FATAL_ERROR "a chapter-1 save with a clone swap was not refused (exit ${rc}): ${err}")
  endif()
  file(GLOB aside ${WORK}/data-checkpoint/1_5_2.sav.unreadable-*)
  if(NOT aside OR EXISTS ${save})
    message(FATAL_ERROR "the refused save was not set aside: ${aside}")
  endif()
  # From the maps: the hero at the start (column 3), not at the key.
  file(READ ${WORK}/bad-state.json dump)
  shown_character("${dump}" 0 224 40 hero)
endif()
