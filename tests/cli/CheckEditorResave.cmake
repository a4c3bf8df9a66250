# A shipped section's maps saved again by the map editor's own library keep
# their solution replay valid: the fingerprint is of the content, so the new
# version line, layout and whitespace change nothing, and the replay still
# finishes the section exactly as recorded. Without the editor installed the
# check has nothing to run and passes.
# Run as: cmake -DGAME=palewayfare -DSOURCE=repo -DWORK=dir [-DSECTION=1_1_1] -P CheckEditorResave.cmake
if(NOT SECTION)
  set(SECTION 1_1_1)
endif()
find_program(TILED tiled)
if(NOT TILED)
  message(STATUS "the map editor (tiled) is not installed; nothing to re-save")
  return()
endif()
# A Qt program: without a display it needs the offscreen platform, or it aborts.
if(NOT DEFINED ENV{QT_QPA_PLATFORM})
  set(ENV{QT_QPA_PLATFORM} offscreen)
endif()
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/assets/map)
# Saved in place inside a copy, so that the names of pictures stay as written.
file(COPY ${SOURCE}/content/map/tiles DESTINATION ${WORK}/assets/map)
file(COPY ${SOURCE}/content/res/art DESTINATION ${WORK}/assets/res)
foreach(world black white)
  set(map ${WORK}/assets/map/${SECTION}_${world}.tmx)
  file(COPY_FILE ${SOURCE}/content/map/${SECTION}_${world}.tmx ${map})
  execute_process(COMMAND ${TILED} --minimize --export-map tmx ${map} ${map}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  file(READ ${map} saved)
  file(READ ${SOURCE}/content/map/${SECTION}_${world}.tmx original)
  if(NOT rc EQUAL 0 OR saved STREQUAL original)
    message(FATAL_ERROR "tiled did not save ${SECTION}_${world}.tmx again (exit ${rc}):\n${out}")
  endif()
endforeach()
file(READ ${SOURCE}/content/replays/${SECTION}.result.json want)
string(JSON recorded_frames GET "${want}" frames)
math(EXPR limit "${recorded_frames} * 2 + 600")
execute_process(COMMAND ${GAME} --assets ${WORK}/assets --headless --replay ${SOURCE}/content/replays/${SECTION}.txt
                        --frames ${limit} --result ${WORK}/result.json --data-dir ${WORK}/data
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${SECTION} on the re-saved maps: exit ${rc}: ${err}")
endif()
file(READ ${WORK}/result.json got)
string(JSON same EQUAL "${got}" "${want}")
if(NOT same)
  message(FATAL_ERROR "${SECTION} on the re-saved maps ran differently.\n  now:      ${got}\n  recorded: ${want}")
endif()
