# A replay run with a frame limit goes on past the level's end, through what
# follows it, until the limit: the result still reports the level the replay
# drove, the state dump shows where the run got to (the next level), and the
# saved progress has the next level open. Without the limit the run ends with
# the level, as before.
# Run as: cmake -DGAME=palewayfare -DPWDATA=pwdata -DREPLAY=1_1_1.txt -DEXPECTED=1_1_1.result.json -DWORK=dir -P CheckRunOn.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(READ ${EXPECTED} want)
string(JSON recorded_frames GET "${want}" frames)
string(JSON level GET "${want}" level)
# Room for the hero's win, the pieces' pan (a level finished with all its
# pieces shows it once, about 5 s) and the fade into the next level.
math(EXPR limit "${recorded_frames} + 900")
foreach(run on off)
  set(frames --frames ${limit})
  if(run STREQUAL "off")
    set(frames)
  endif()
  execute_process(COMMAND ${GAME} --headless --replay ${REPLAY} ${frames} --result ${WORK}/${run}.json
                          --dump-state ${WORK}/${run}-state.json --data-dir ${WORK}/data-${run}
                  RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${run}: exit ${rc}: ${err}")
  endif()
  file(READ ${WORK}/${run}.json got)
  string(JSON same EQUAL "${got}" "${want}")
  if(NOT same)
    message(FATAL_ERROR "${run}: the result is not the driven level's:\n  now:      ${got}\n  recorded: ${want}")
  endif()
  file(READ ${WORK}/${run}-state.json state)
  string(JSON ${run}_level GET "${state}" level)
endforeach()
if(NOT off_level STREQUAL level)
  message(FATAL_ERROR "without --frames the run must end in ${level}, it ended in ${off_level}")
endif()
if(on_level STREQUAL level)
  message(FATAL_ERROR "with --frames ${limit} the run stayed in ${level}: it must go on to what follows")
endif()
execute_process(COMMAND ${PWDATA} decode ${WORK}/data-on/palewayfare.data OUTPUT_VARIABLE user RESULT_VARIABLE rc)
string(JSON checkpoint GET "${user}" Configure CheckPoint)
if(NOT rc EQUAL 0 OR checkpoint LESS 2)
  message(FATAL_ERROR "the finished level did not open the next one (check point ${checkpoint})")
endif()
