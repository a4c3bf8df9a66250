# Finishing a chapter's last level leads to the chapter's finish. The user file
# has every level before it done with both pieces and the last level's first
# sections done with its two pieces; the last section's solution replay, with a
# frame limit, runs on through the pan (the pieces, then the chapter's picture)
# to the selection screen, which opens the next chapter's first card once.
# Run as: cmake -DGAME=palewayfare -DPWDATA=pwdata -DCHAPTER=2 -DSECTION=2 -DREPLAY=2_8_2.txt -DWORK=dir -P CheckChapterFinish.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/data)

# Levels are counted 1.. over the chapters, eight a chapter.
math(EXPR last "${CHAPTER} * 8")
math(EXPR before "${last} - 1")
set(levels "")
foreach(i RANGE 1 ${before})
  string(APPEND levels "{\"HasShowPan\":true,\"Pieces\":3,\"Section\":1},")
endforeach()
string(APPEND levels "{\"Pieces\":3,\"Section\":${SECTION}}")
file(WRITE ${WORK}/user.json "{\"ChapterLevel\":[${levels}],\"Configure\":{\"CheckPoint\":${last}},\"data_version\":0}\n")
execute_process(COMMAND ${PWDATA} encode ${WORK}/user.json ${WORK}/data/palewayfare.data
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "pwdata cannot encode the user file: ${err}")
endif()

# Room after the section's end for the hero's win, the pan (about 5 s), the
# chapter's picture (10 s) and the fade to the selection screen.
get_filename_component(name ${REPLAY} NAME_WE)
get_filename_component(folder ${REPLAY} DIRECTORY)
file(READ ${folder}/${name}.result.json want)
string(JSON recorded GET "${want}" frames)
math(EXPR limit "${recorded} + 1600")
execute_process(COMMAND ${GAME} --headless --level ${name} --replay ${REPLAY} --frames ${limit}
                        --result ${WORK}/result.json --data-dir ${WORK}/data
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the run exited ${rc}: ${err}")
endif()
file(READ ${WORK}/result.json result)
string(JSON outcome GET "${result}" outcome)
if(NOT outcome STREQUAL "complete")
  message(FATAL_ERROR "the last section was not finished: ${result}")
endif()

execute_process(COMMAND ${PWDATA} decode ${WORK}/data/palewayfare.data OUTPUT_VARIABLE user RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the user file after the run cannot be read")
endif()
string(JSON checkpoint GET "${user}" Configure CheckPoint)
math(EXPR index "${last} - 1")
string(JSON shown ERROR_VARIABLE missing GET "${user}" ChapterLevel ${index} HasShowPan)
if(missing OR NOT shown)
  message(FATAL_ERROR "finishing level ${CHAPTER}-8 with both pieces showed no pan (the chapter's picture)")
endif()
math(EXPR next "${last} + 1")
if(NOT checkpoint EQUAL next)
  message(FATAL_ERROR "after chapter ${CHAPTER}'s finish the check point is ${checkpoint}: the selection screen "
                      "should have opened the next chapter's first card (${next})")
endif()
string(JSON achievements GET "${user}" Configure Achievements)
if(NOT achievements MATCHES "\"chapter_${CHAPTER}\"")
  message(FATAL_ERROR "the chapter's achievement was not given: ${achievements}")
endif()
