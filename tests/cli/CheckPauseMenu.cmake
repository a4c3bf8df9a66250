# The pause menu from recorded keys, with a real GL context (SDL's offscreen
# driver): the pause key opens it, Right moves the focus from resume to the
# screenshot and A takes the picture, which lands as a PNG in the data
# directory's screenshots/ folder while the menu stays open; Right and Enter
# then press the sound switch, and the user file keeps both silence flags.
# Run as: cmake -DGAME=palewayfare -DPWDATA=pwdata -DWORK=dir -P CheckPauseMenu.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(ENV{SDL_VIDEODRIVER} offscreen)
set(ENV{SDL_AUDIODRIVER} dummy)
file(WRITE ${WORK}/keys.txt "palewayfare-replay 1\nlevel 1_1_1\n60 pause down\n62 pause up\n80 right down\n82 right up\n100 a down\n102 a up\n110 right down\n112 right up\n120 enter down\n122 enter up\n")
execute_process(COMMAND ${GAME} --replay ${WORK}/keys.txt --frames 140 --screenshot-at 140 --screenshot ${WORK}/menu.png
                        --dump-state ${WORK}/state.json --data-dir ${WORK}/data
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "exit ${rc}: ${err}")
endif()
file(READ ${WORK}/state.json state)
string(JSON paused GET "${state}" paused)
if(NOT paused)
  message(FATAL_ERROR "the menu closed: a screenshot or a switch must leave it open")
endif()
file(GLOB shots ${WORK}/data/screenshots/*.png)
list(LENGTH shots count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected one picture in data/screenshots, found ${count}: ${shots}")
endif()
file(READ ${shots} magic LIMIT 8 HEX)
file(SIZE ${shots} bytes)
if(NOT magic STREQUAL "89504e470d0a1a0a" OR bytes LESS 2000)
  message(FATAL_ERROR "${shots} is not a whole PNG (${bytes} bytes, starts ${magic})")
endif()
execute_process(COMMAND ${PWDATA} decode ${WORK}/data/palewayfare.data OUTPUT_VARIABLE user RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the user file could not be read back")
endif()
string(JSON music GET "${user}" Configure BGM_silence)
string(JSON effects GET "${user}" Configure SE_silence)
if(NOT music OR NOT effects)
  message(FATAL_ERROR "the sound switch kept music ${music} and effects ${effects}; both must be silent")
endif()
