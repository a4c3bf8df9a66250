# A shipped section's solution replay still solves it exactly as recorded: the
# run's result (outcome, frames, flips, deaths, jumps, pieces) is the one kept
# beside the replay, and the outcome is "complete". A replay recorded on maps
# that have been edited since is refused by the game as stale, naming the
# section, and fails here with that message.
# Run as: cmake -DGAME=palewayfare -DREPLAY=C_L_S.txt -DEXPECTED=C_L_S.result.json -DWORK=dir -P CheckGolden.cmake
get_filename_component(section ${REPLAY} NAME_WE)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
if(NOT EXISTS ${EXPECTED})
  message(FATAL_ERROR "${section}: no recorded result ${EXPECTED} beside the replay")
endif()
# Keys may be held to the end, so the run is not cut 600 frames after the last
# one: it ends with the section, or well after the recorded finish.
file(READ ${EXPECTED} want)
string(JSON recorded_frames GET "${want}" frames)
math(EXPR limit "${recorded_frames} * 2 + 600")
execute_process(COMMAND ${GAME} --headless --replay ${REPLAY} --frames ${limit} --result ${WORK}/result.json
                        --data-dir ${WORK}/data
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  string(REGEX MATCH "[^\n]*replay is stale[^\n]*" stale "${err}")
  if(stale)
    message(FATAL_ERROR "${section}: ${stale}\nRecord the replay again on the new maps.")
  endif()
  message(FATAL_ERROR "${section}: exit ${rc}: ${err}")
endif()
file(READ ${WORK}/result.json got)
string(JSON outcome GET "${got}" outcome)
if(NOT outcome STREQUAL "complete")
  message(FATAL_ERROR "${section}: the solution no longer solves it: ${got}")
endif()
string(JSON same EQUAL "${got}" "${want}")
if(NOT same)
  message(FATAL_ERROR "${section}: the run changed.\n  now:      ${got}\n  recorded: ${want}")
endif()
