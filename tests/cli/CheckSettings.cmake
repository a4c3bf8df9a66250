# The desktop settings from the game's side: a settings file it cannot use is
# reported in one line and the run goes on with the defaults, the broken file
# and the player's progress left alone; the window opens at the size the
# settings or --window give; the player's resize is kept at exit; an old
# input.json in the data directory is adopted into the settings directory.
# Run as: cmake -DGAME=palewayfare -DWORK=dir -P CheckSettings.cmake
file(REMOVE_RECURSE ${WORK})
set(ENV{SDL_VIDEODRIVER} offscreen)
set(ENV{SDL_AUDIODRIVER} dummy)

# A broken settings file (the settings live in --data-dir when no --config-dir is given).
set(broken "{\"window\": {\"width\": 12, \"height\": 720}}")
file(WRITE ${WORK}/broken/settings.json "${broken}")
execute_process(COMMAND ${GAME} --headless --level 1_1_1 --frames 5 --data-dir ${WORK}/broken
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "a broken settings file stopped the game (exit ${rc}): ${err}")
endif()
string(REGEX MATCHALL "[^\n]*settings\\.json[^\n]*" lines "${err}")
list(LENGTH lines count)
if(NOT count EQUAL 1 OR NOT lines MATCHES "'window'.*default settings")
  message(FATAL_ERROR "a broken settings file should be one line naming it and the fault:\n${err}")
endif()
file(READ ${WORK}/broken/settings.json after)
if(NOT after STREQUAL broken OR NOT EXISTS ${WORK}/broken/palewayfare.data)
  message(FATAL_ERROR "the broken settings file was changed, or the progress not saved")
endif()

# The window's size: the settings', then --window over it for one run.
file(WRITE ${WORK}/sized/settings.json "{\"window\": {\"width\": 800, \"height\": 600}}")
function(expect_window name width height)
  execute_process(COMMAND ${GAME} --frames 3 --data-dir ${WORK}/sized --screenshot ${WORK}/${name}.png ${ARGN}
                  RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR NOT EXISTS ${WORK}/${name}.png)
    message(FATAL_ERROR "${name}: no window (exit ${rc}): ${err}")
  endif()
  # The PNG header holds the size: bytes 16..23, two big-endian words.
  file(READ ${WORK}/${name}.png header OFFSET 16 LIMIT 8 HEX)
  string(SUBSTRING "${header}" 0 8 w)
  string(SUBSTRING "${header}" 8 8 h)
  math(EXPR w "0x${w}")
  math(EXPR h "0x${h}")
  if(NOT w EQUAL width OR NOT h EQUAL height)
    message(FATAL_ERROR "${name}: the window is ${w} x ${h}, expected ${width} x ${height}")
  endif()
endfunction()
expect_window(settings 800 600)
expect_window(option 1024 576 --window 1024x576)
# Neither run changed the window, so the settings file is as the player wrote it.
file(READ ${WORK}/sized/settings.json kept)
if(NOT kept STREQUAL "{\"window\": {\"width\": 800, \"height\": 600}}")
  message(FATAL_ERROR "a run that did not change the window rewrote the settings:\n${kept}")
endif()

# An input.json left in the data directory by an older build moves to the settings directory.
file(WRITE ${WORK}/old/data/input.json "{\"version\": 1, \"keyboard\": {\"a\": [\"Z\"]}}")
execute_process(COMMAND ${GAME} --headless --frames 3 --data-dir ${WORK}/old/data --config-dir ${WORK}/old/config
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT EXISTS ${WORK}/old/config/input.json)
  message(FATAL_ERROR "the old input.json was not adopted (exit ${rc}): ${err}")
endif()
