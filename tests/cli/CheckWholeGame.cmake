# The whole game in order, on one user file from a fresh start: every shipped
# section (content/map) is played by its solution replay (content/replays),
# chapter by chapter, level by level, section by section, and each run goes
# on past its end through the level-complete flow (pan, chapter picture,
# next section or level) until the flow has moved on. Each run must finish
# its section exactly as recorded; before it, the progress the earlier runs
# saved must already open it (a level after a gap of levels not yet made is
# opened by the replay, as --level does); after it, the flow must have taken
# the game where a player goes next: the next section or level when it
# ships, otherwise the selection screen. At the end every shipped level is
# saved complete with both pieces, and the progress reaches past the last.
# Run as: cmake -DGAME=palewayfare -DPWDATA=pwdata -DSOURCE=repo -DWORK=dir -P CheckWholeGame.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/data)
set(LEVELS_PER_CHAPTER 8)
# The chapter pictures' waits (10 s, chapter 3 15 s, chapter 4 110 s) and a
# margin for the pan, the fades and the next level's start, by chapter.
set(PICTURE_WAIT 0 10 10 15 110)

file(GLOB maps RELATIVE ${SOURCE}/content/map ${SOURCE}/content/map/*_*_*_black.tmx)
set(keys)
foreach(map ${maps})
  if(NOT map MATCHES "^([0-9]+)_([0-9]+)_([0-9]+)_black\\.tmx$")
    continue()
  endif()
  # Sortable: chapter, level and section as three digits each.
  math(EXPR key "${CMAKE_MATCH_1} * 1000000 + ${CMAKE_MATCH_2} * 1000 + ${CMAKE_MATCH_3} + 1000000000")
  list(APPEND keys "${key}:${CMAKE_MATCH_1}_${CMAKE_MATCH_2}_${CMAKE_MATCH_3}")
  set(ships_${CMAKE_MATCH_1}_${CMAKE_MATCH_2}_${CMAKE_MATCH_3} TRUE)
  set(level_ships_${CMAKE_MATCH_1}_${CMAKE_MATCH_2} TRUE)
endforeach()
list(SORT keys)
if(NOT keys)
  message(FATAL_ERROR "no shipped sections in ${SOURCE}/content/map")
endif()

function(read_user out)
  execute_process(COMMAND ${PWDATA} decode ${WORK}/data/palewayfare.data OUTPUT_VARIABLE user RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    set(user "{}")
  endif()
  set(${out} "${user}" PARENT_SCOPE)
endfunction()

# A number of the user file, `fallback` when it is not there.
function(user_number out user fallback)
  string(JSON value ERROR_VARIABLE missing GET "${user}" ${ARGN})
  if(missing OR value STREQUAL "" OR value STREQUAL "null")
    set(value ${fallback})
  endif()
  set(${out} ${value} PARENT_SCOPE)
endfunction()

set(played "")
set(last_index 0)
foreach(entry ${keys})
  string(REGEX REPLACE "^[0-9]+:" "" section ${entry})
  string(REPLACE "_" ";" parts ${section})
  list(GET parts 0 c)
  list(GET parts 1 l)
  list(GET parts 2 s)
  math(EXPR index "(${c} - 1) * ${LEVELS_PER_CHAPTER} + ${l}")
  set(replay ${SOURCE}/content/replays/${section}.txt)
  set(expected ${SOURCE}/content/replays/${section}.result.json)
  if(NOT EXISTS ${replay} OR NOT EXISTS ${expected})
    message(FATAL_ERROR "${section} ships without its solution replay and result in content/replays")
  endif()

  # What the earlier runs saved must open this section, unless a level before it is not made yet.
  read_user(user)
  user_number(checkpoint "${user}" 1 Configure CheckPoint)
  math(EXPR slot "${index} - 1")
  user_number(at_section "${user}" 1 ChapterLevel ${slot} Section)
  set(gap FALSE)
  math(EXPR before "${index} - 1")
  if(before GREATER 0)
    foreach(k RANGE 1 ${before})
      math(EXPR kc "(${k} - 1) / ${LEVELS_PER_CHAPTER} + 1")
      math(EXPR kl "(${k} - 1) % ${LEVELS_PER_CHAPTER} + 1")
      if(NOT level_ships_${kc}_${kl})
        set(gap TRUE)
      endif()
    endforeach()
  endif()
  if(NOT gap AND (checkpoint LESS index OR NOT at_section EQUAL s))
    message(FATAL_ERROR "after ${played} the saved progress does not lead to ${section} "
                        "(check point ${checkpoint}, section ${at_section} of that level)")
  endif()

  # Where the flow goes: the next section, else the next level of the chapter, else the selection screen.
  math(EXPR next_s "${s} + 1")
  math(EXPR next_l "${l} + 1")
  if(ships_${c}_${l}_${next_s})
    set(next ${c}_${l}_${next_s})
  elseif(l LESS LEVELS_PER_CHAPTER AND ships_${c}_${next_l}_1)
    set(next ${c}_${next_l}_1)
  else()
    set(next "")
  endif()
  # Played on past its end, long enough for the pan and, at a chapter's last level, its picture.
  file(READ ${expected} want)
  string(JSON recorded GET "${want}" frames)
  list(GET PICTURE_WAIT ${c} wait)
  math(EXPR limit "${recorded} + 900")
  if(l EQUAL LEVELS_PER_CHAPTER AND NOT ships_${c}_${l}_${next_s})
    math(EXPR limit "${limit} + ${wait} * 60")
  endif()
  execute_process(COMMAND ${GAME} --headless --replay ${replay} --frames ${limit} --result ${WORK}/${section}.json
                          --dump-state ${WORK}/${section}-state.json --data-dir ${WORK}/data
                  RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${section}: exit ${rc}: ${err}")
  endif()
  # The level's pieces carry over from its earlier sections; those the section finds must be found.
  file(READ ${WORK}/${section}.json got)
  foreach(p 0 1)
    string(JSON found_${p} GET "${got}" pieces ${p})
    string(JSON wanted_${p} GET "${want}" pieces ${p})
    if(wanted_${p} AND NOT found_${p})
      message(FATAL_ERROR "${section}: piece ${p} is recorded found and was not: ${got}")
    endif()
  endforeach()
  string(JSON got SET "${got}" pieces "[]")
  string(JSON want SET "${want}" pieces "[]")
  string(JSON same EQUAL "${got}" "${want}")
  if(NOT same)
    message(FATAL_ERROR "${section}, played after ${played}: not as recorded\n  now:      ${got}\n  recorded: ${want}")
  endif()

  file(READ ${WORK}/${section}-state.json state)
  string(JSON worlds LENGTH "${state}" worlds)
  string(JSON where GET "${state}" level)
  if(next STREQUAL "" AND worlds GREATER 0)
    message(FATAL_ERROR "after ${section} the flow must leave for the selection screen, it is in ${where}")
  elseif(NOT next STREQUAL "" AND (worlds EQUAL 0 OR NOT where STREQUAL next))
    message(FATAL_ERROR "after ${section} the flow must go on to ${next}, it is in \"${where}\" (${worlds} worlds)")
  endif()
  string(APPEND played " ${section}")
  set(last_index ${index})
endforeach()

# Every shipped level saved complete, both pieces found, its pan shown; the progress past the last one.
read_user(user)
user_number(checkpoint "${user}" 0 Configure CheckPoint)
foreach(k RANGE 1 ${last_index})
  math(EXPR kc "(${k} - 1) / ${LEVELS_PER_CHAPTER} + 1")
  math(EXPR kl "(${k} - 1) % ${LEVELS_PER_CHAPTER} + 1")
  if(level_ships_${kc}_${kl})
    math(EXPR slot "${k} - 1")
    user_number(pieces "${user}" 0 ChapterLevel ${slot} Pieces)
    user_number(at_section "${user}" 0 ChapterLevel ${slot} Section)
    string(JSON pan ERROR_VARIABLE missing GET "${user}" ChapterLevel ${slot} HasShowPan)
    if(NOT pieces EQUAL 3 OR NOT at_section EQUAL 1 OR NOT pan STREQUAL "ON")
      message(FATAL_ERROR "level ${kc}-${kl} is not saved complete (pieces ${pieces}, section ${at_section}, "
                          "pan shown ${pan}):\n${user}")
    endif()
  endif()
endforeach()
if(checkpoint LESS_EQUAL last_index)
  message(FATAL_ERROR "the progress (check point ${checkpoint}) does not reach past the last level played (${last_index})")
endif()
message(STATUS "played in order:${played}")
