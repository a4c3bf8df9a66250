# Every screen within 20 draw calls a frame (the most --timing saw): a level
# through its first flip between the worlds, the achievements screen and the
# skin shop, whose pictures and labels once took a texture each.
# Run as: cmake -DPROGRAM=... -DFIXTURES=dir -DREPLAYS=dir -DWORK=dir -P CheckDrawCalls.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(ENV{SDL_VIDEODRIVER} offscreen)
set(ENV{SDL_AUDIODRIVER} dummy)
# name, replay, frames
set(runs
    "flip_3_2_1|${REPLAYS}/3_2_1.txt|300"
    "achievements|${FIXTURES}/title_achievements.txt|300"
    "skin_shop|${FIXTURES}/title_buy_skin.txt|420")
foreach(run IN LISTS runs)
  string(REPLACE "|" ";" fields "${run}")
  list(GET fields 0 name)
  list(GET fields 1 replay)
  list(GET fields 2 frames)
  set(out ${WORK}/${name}.json)
  execute_process(COMMAND ${PROGRAM} --data-dir ${WORK}/${name} --replay ${replay} --frames ${frames} --timing ${out}
                  RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${name}: ${PROGRAM} exited ${rc}: ${err}")
  endif()
  file(READ ${out} text)
  string(JSON calls GET "${text}" maxDrawCalls)
  if(calls LESS 1 OR calls GREATER 20)
    message(FATAL_ERROR "${name}: the worst frame took ${calls} draw calls (at most 20): ${text}")
  endif()
  message(STATUS "${name}: at most ${calls} draw calls a frame")
endforeach()
