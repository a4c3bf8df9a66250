# The game's ending, on the test section 4_8_2 (the last level's last
# section, shadowing the shipped one): the hero starts without control, walks on her own into the ending
# item and the level completes with no key pressed. With the rest of chapter
# 4's pieces found, the level's pan then shows the chapter's picture and
# waits 110 s, which no key cuts short; after the wait keys end it (the first
# closes the picture, the next the pan) well before it would end by itself,
# and the game goes back to the selection screen with the last level saved
# complete.
# Run as: cmake -DGAME=palewayfare -DPWDATA=pwdata -DWORK=dir -P CheckEnding.cmake
include(${CMAKE_CURRENT_LIST_DIR}/ReplayRuns.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

# No keys at all: the walk ends the level, both pieces on her way.
run_replay(walk "palewayfare-replay 1\nlevel 4_8_2\n")
file(READ ${WORK}/walk.json result)
string(JSON outcome GET "${result}" outcome)
string(JSON first GET "${result}" pieces 0)
string(JSON second GET "${result}" pieces 1)
string(JSON ended GET "${result}" frames)
if(NOT outcome STREQUAL "complete" OR NOT first OR NOT second)
  message(FATAL_ERROR "the ending walk must complete the level with both pieces: ${result}")
endif()
file(READ ${WORK}/walk-state.json state)
string(JSON units GET "${state}" worlds 0 units)
string(JSON count LENGTH "${units}")
math(EXPR last "${count} - 1")
foreach(k RANGE ${last})
  string(JSON name GET "${units}" ${k} name)
  if(name STREQUAL "hero")
    string(JSON hero_state GET "${units}" ${k} state)
  endif()
endforeach()
if(NOT hero_state EQUAL 10)
  message(FATAL_ERROR "the hero must finish in her ending state (10), she is in ${hero_state}")
endif()

# Levels 4-1 to 4-7 found whole, 4-8 at its second section.
set(plain "{\"ChapterLevel\":[")
foreach(k RANGE 1 24)
  string(APPEND plain "null,")
endforeach()
foreach(k RANGE 1 7)
  string(APPEND plain "{\"Pieces\":3,\"Section\":1},")
endforeach()
string(APPEND plain "{\"Section\":2}],\"Configure\":{\"CheckPoint\":32},\"data_version\":0}")
file(WRITE ${WORK}/chapter4.json "${plain}")

# Plays `keys` (replay lines) on the prepared user file for `frames` frames
# and sets `<name>_in_level` to whether the run was still in the level then.
function(play_ending name keys frames)
  file(MAKE_DIRECTORY ${WORK}/data-${name})
  execute_process(COMMAND ${PWDATA} encode ${WORK}/chapter4.json ${WORK}/data-${name}/palewayfare.data RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "pwdata encode failed")
  endif()
  run_replay(${name} "palewayfare-replay 1\nlevel 4_8_2\n${keys}" --frames ${frames})
  file(READ ${WORK}/${name}-state.json state)
  string(JSON worlds LENGTH "${state}" worlds)
  if(worlds GREATER 0)
    set(${name}_in_level TRUE PARENT_SCOPE)
  else()
    set(${name}_in_level FALSE PARENT_SCOPE)
  endif()
endfunction()

# The pan begins about 4 s after the walk ends (the ending's own movement, the
# plate's fade and flip) and its picture holds for 110 s; keys every 10 s of
# that wait change nothing.
math(EXPR wait_end "${ended} + 110 * 60")
set(early "")
foreach(s RANGE 10 100 10)
  math(EXPR at "${ended} + ${s} * 60")
  math(EXPR up "${at} + 2")
  string(APPEND early "${at} left down\n${up} left up\n")
endforeach()
play_ending(early "${early}" ${wait_end})
if(NOT early_in_level)
  message(FATAL_ERROR "keys during the picture's 110 s wait must not end the ending")
endif()

# Shortly after the wait the picture can be closed; a key then and another once it has faded end the pan.
math(EXPR close_at "${ended} + 7110")
math(EXPR close_up "${close_at} + 2")
math(EXPR pan_at "${close_at} + 80")
math(EXPR pan_up "${pan_at} + 2")
math(EXPR check_at "${pan_at} + 75")
play_ending(still "" ${check_at})
if(NOT still_in_level)
  message(FATAL_ERROR "without keys the ending must still be showing at frame ${check_at}")
endif()
play_ending(keys "${close_at} left down\n${close_up} left up\n${pan_at} b down\n${pan_up} b up\n" ${check_at})
if(keys_in_level)
  message(FATAL_ERROR "keys after the picture's wait must end the ending (still in the level at frame ${check_at})")
endif()

# Left alone, the ending ends by itself and the last level is saved complete.
math(EXPR after "${check_at} + 400")
play_ending(alone "" ${after})
if(alone_in_level)
  message(FATAL_ERROR "the ending must end by itself by frame ${after}")
endif()
execute_process(COMMAND ${PWDATA} decode ${WORK}/data-alone/palewayfare.data OUTPUT_VARIABLE user RESULT_VARIABLE rc)
string(JSON pieces ERROR_VARIABLE missing GET "${user}" ChapterLevel 31 Pieces)
string(JSON shown ERROR_VARIABLE missing GET "${user}" ChapterLevel 31 HasShowPan)
if(NOT rc EQUAL 0 OR NOT pieces EQUAL 3 OR NOT shown)
  message(FATAL_ERROR "the last level must be saved with both pieces and its pan shown:\n${user}")
endif()
