# A level asked for on the command line whose maps are not in the assets stops
# the start: exit 1, and the message names the missing maps.
# Run as: cmake -DGAME=path/to/palewayfare -DWORK=dir -P CheckStartFailures.cmake
file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND ${GAME} --headless --level 4_8_9 --result ${WORK}/result.json --data-dir ${WORK}/data
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 1 OR NOT err MATCHES "map/4_8_9_black.tmx")
  message(FATAL_ERROR "--level without its maps: exit ${rc}, expected 1 naming map/4_8_9_black.tmx: ${err}")
endif()
