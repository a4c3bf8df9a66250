# A windowed run with --timing writes one line of JSON: when the first frame and
# the title shown whole reached the screen, the frames of the level played and
# their CPU, and the most draw calls a frame took; the title within its goal.
# Run as: cmake -DPROGRAM=... -DWORK=dir -P CheckTiming.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(ENV{SDL_VIDEODRIVER} offscreen)
set(ENV{SDL_AUDIODRIVER} dummy)
set(out ${WORK}/timing.json)
execute_process(COMMAND ${PROGRAM} --data-dir ${WORK}/data --frames 100 --timing ${out}
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} exited ${rc}: ${err}")
endif()
file(READ ${out} text)
foreach(key firstFrameMs titleShownMs firstFrameClockNs titleShownClockNs playFrames playCpuMs maxDrawCalls titleMaxDrawCalls)
  string(JSON value ERROR_VARIABLE missing GET "${text}" ${key})
  if(missing)
    message(FATAL_ERROR "${out} has no ${key}: ${text}")
  endif()
endforeach()
string(JSON first GET "${text}" firstFrameMs)
string(JSON shown GET "${text}" titleShownMs)
string(JSON calls GET "${text}" titleMaxDrawCalls)
if(NOT first GREATER 0 OR NOT shown GREATER first)
  message(FATAL_ERROR "the first frame (${first} ms) and the title shown (${shown} ms) are out of order: ${text}")
endif()
if(calls LESS 1 OR calls GREATER 20)
  message(FATAL_ERROR "the title took ${calls} draw calls a frame (at most 20): ${text}")
endif()
# An unwritable file is a failed run, not a quiet success.
execute_process(COMMAND ${PROGRAM} --headless --data-dir ${WORK}/data --frames 2 --timing ${WORK}/no/such/dir/t.json
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(rc EQUAL 0 OR NOT err MATCHES "--timing")
  message(FATAL_ERROR "an unwritable --timing file gave status ${rc}: ${err}")
endif()
