# Chapter 2 is entered as a player enters it. With chapter 1 finished in the
# user file (fixtures/chapter1-complete.json, scrambled with pwdata), a key
# leaves the title, the jump key enters the centred card of the selection
# strip, which is 2-1, and section 2-1-1's solution (content/replays/2_1_1.txt,
# its frames moved to the run's: the level's first frame is the run's 201st)
# finishes it with both pieces. And a key during 2-1-1's opening, which zooms
# in on her and skips the rest, leaves the view as it is once the opening
# has played out, not zoomed out past it (needs the offscreen video driver).
# Run as: cmake -DGAME=palewayfare -DPWDATA=pwdata -DSOURCE=dir -DWORK=dir -P CheckChapterEntry.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/data)
execute_process(COMMAND ${PWDATA} encode ${SOURCE}/tests/cli/fixtures/chapter1-complete.json
                        ${WORK}/data/palewayfare.data RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "pwdata cannot encode the user file: ${err}")
endif()

set(replay "palewayfare-replay 1\nlevel title\n60 a down\n62 a up\n200 a down\n202 a up\n")
file(STRINGS ${SOURCE}/content/replays/2_1_1.txt lines)
foreach(line ${lines})
  if(line MATCHES "^([0-9]+) ([a-z]+) (down|up)$")
    math(EXPR frame "${CMAKE_MATCH_1} + 201")
    string(APPEND replay "${frame} ${CMAKE_MATCH_2} ${CMAKE_MATCH_3}\n")
  endif()
endforeach()
file(WRITE ${WORK}/from-title.txt "${replay}")
execute_process(COMMAND ${GAME} --headless --replay ${WORK}/from-title.txt --result ${WORK}/from-title.json
                        --data-dir ${WORK}/data RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the run from the title exited ${rc}: ${err}")
endif()
file(READ ${WORK}/from-title.json result)
string(JSON level GET "${result}" level)
string(JSON outcome GET "${result}" outcome)
string(JSON first GET "${result}" pieces 0)
string(JSON second GET "${result}" pieces 1)
if(NOT level STREQUAL "2_1_1" OR NOT outcome STREQUAL "complete" OR NOT first OR NOT second)
  message(FATAL_ERROR "from the title, with chapter 1 done, the strip should lead into 2-1 and its solution "
                      "finish it with both pieces: ${result}")
endif()

# The hero's height on the screen at frame 250: the opening played out, and
# the opening skipped by a key at frame 20.
set(ENV{SDL_VIDEODRIVER} offscreen)
set(ENV{SDL_AUDIODRIVER} dummy)
function(hero_height name keys out)
  file(WRITE ${WORK}/${name}.txt "palewayfare-replay 1\nlevel 2_1_1\n${keys}")
  execute_process(COMMAND ${GAME} --replay ${WORK}/${name}.txt --frames 260 --screenshot-at 250
                          --screenshot ${WORK}/${name}.png --data-dir ${WORK}/data-${name}
                  RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${name}: exit ${rc}: ${err}")
  endif()
  file(READ ${WORK}/${name}-00250-black.json view)
  string(JSON height GET "${view}" hero 3)
  set(${out} ${height} PARENT_SCOPE)
endfunction()
hero_height(played "300 right down\n" played)
hero_height(skipped "20 right down\n" skipped)
if(NOT played EQUAL skipped)
  message(FATAL_ERROR "after an opening skipped during its zoom the hero is ${skipped} points tall on the screen, "
                      "after one played out ${played}")
endif()
