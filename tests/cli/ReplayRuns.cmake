# What the whole-program replay checks share: a run of the game on recorded
# keys, headless, with the test sections (tests/assets/map) first on the asset
# path so that they shadow the shipped maps of the same names. Include it after
# setting GAME and WORK.
set(TEST_ASSETS ${CMAKE_CURRENT_LIST_DIR}/../assets)

# Writes `replay` (the whole file text) to WORK/<name>.txt and plays it, with
# the result in WORK/<name>.json and the state in WORK/<name>-state.json; any
# further arguments go to the game. A run that does not exit 0 fails.
function(run_replay name replay)
  file(WRITE ${WORK}/${name}.txt "${replay}")
  execute_process(COMMAND ${GAME} --assets ${TEST_ASSETS} --headless --replay ${WORK}/${name}.txt
                          --result ${WORK}/${name}.json --dump-state ${WORK}/${name}-state.json
                          --data-dir ${WORK}/data-${name} ${ARGN}
                  RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${name}: exit ${rc}: ${err}")
  endif()
endfunction()

# The same, and the result's outcome must be `outcome`.
function(expect_outcome name replay outcome)
  run_replay(${name} "${replay}" ${ARGN})
  file(READ ${WORK}/${name}.json result)
  string(JSON got GET "${result}" outcome)
  if(NOT got STREQUAL outcome)
    message(FATAL_ERROR "${name}: outcome ${got}, expected ${outcome}: ${result}")
  endif()
endfunction()

# Recovers `section` from the save that the run `name` left in WORK/data-<name>
# (cut off after a check point, it writes the save on the way out) and dumps
# the recovered section `frames` frames in to WORK/<name>-recovered.json.
function(recover_saved name section frames)
  if(NOT EXISTS ${WORK}/data-${name}/${section}.sav)
    message(FATAL_ERROR "${name}: a run cut off after the check point left no save")
  endif()
  execute_process(COMMAND ${GAME} --assets ${TEST_ASSETS} --headless --level ${section} --recover --frames ${frames}
                          --data-dir ${WORK}/data-${name} --dump-state ${WORK}/${name}-recovered.json
                  RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${name}: --recover exited ${rc}: ${err}")
  endif()
endfunction()
