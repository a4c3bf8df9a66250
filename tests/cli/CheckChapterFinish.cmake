# The end of a chapter, played from its last section's solution: a player who
# has found every other piece of the chapter finishes its last level, the pan
# shows the chapter's picture, the selection screen opens the next chapter
# (its chapter screen, taken with Enter) and rests on the next chapter's first
# card, unlocked: the saved check point is that level and the chapter's guide
# to the next one is spent.
# When the last level has several sections (SECTION, default 1, is the one the
# replay plays), its earlier sections are done and hold both its pieces.
# Run as: cmake -DGAME=palewayfare -DPWDATA=pwdata -DCHAPTER=3 -DPICTURE=15 -DREPLAY=3_8_2.txt
#         -DEXPECTED=3_8_2.result.json [-DSECTION=2] -DWORK=dir -P CheckChapterFinish.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/data)
if(NOT DEFINED SECTION)
  set(SECTION 1)
endif()
math(EXPR first_index "(${CHAPTER} - 1) * 8")
math(EXPR next_chapter "${CHAPTER} + 1")
math(EXPR last_index "${first_index} + 8")
math(EXPR next_index "${last_index} + 1")

# Levels 1 to 7 of the chapter with both pieces; the last level is the latest.
set(records "")
foreach(i RANGE 1 ${first_index})
  string(APPEND records "null,")
endforeach()
foreach(level RANGE 1 7)
  string(APPEND records "{\"Pieces\":3},")
endforeach()
if(SECTION GREATER 1)
  string(APPEND records "{\"Pieces\":3,\"Section\":${SECTION}}")
endif()
string(REGEX REPLACE ",$" "" records "${records}")
file(WRITE ${WORK}/player.json
     "{\"data_version\":0,\"Configure\":{\"CheckPoint\":${last_index},\"GuideToRate\":false,\"LastDate\":\"20240101000000\"},\"ChapterLevel\":[${records}]}")
execute_process(COMMAND ${PWDATA} encode ${WORK}/player.json ${WORK}/data/palewayfare.data RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "pwdata could not write the player's file")
endif()

# The solution, then Enter once the pan (about 4 s), the chapter's picture
# (PICTURE seconds), the pan's last wait (5 s) and the chapter screen's arrival
# are over.
file(READ ${EXPECTED} want)
string(JSON recorded_frames GET "${want}" frames)
math(EXPR enter "${recorded_frames} + 60 * (${PICTURE} + 16)")
math(EXPR limit "${enter} + 480")
file(READ ${REPLAY} keys)
math(EXPR enter_up "${enter} + 5")
file(WRITE ${WORK}/finish.txt "${keys}\n${enter} enter down\n${enter_up} enter up\n")

execute_process(COMMAND ${GAME} --headless --replay ${WORK}/finish.txt --frames ${limit} --result ${WORK}/result.json
                        --dump-state ${WORK}/state.json --data-dir ${WORK}/data
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "exit ${rc}: ${err}")
endif()
file(READ ${WORK}/result.json got)
string(JSON outcome GET "${got}" outcome)
string(JSON second GET "${got}" pieces 1)
if(NOT outcome STREQUAL "complete" OR (SECTION EQUAL 1 AND NOT second STREQUAL "ON"))
  message(FATAL_ERROR "the chapter's last section did not finish with its pieces: ${got}")
endif()
file(READ ${WORK}/state.json state)
string(JSON where GET "${state}" level)
if(NOT where STREQUAL "${next_chapter}_1_1")
  message(FATAL_ERROR "the selection rests on ${where}, not on chapter ${next_chapter}'s first card")
endif()
execute_process(COMMAND ${PWDATA} decode ${WORK}/data/palewayfare.data OUTPUT_VARIABLE user RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the player's file cannot be read")
endif()
string(JSON checkpoint GET "${user}" Configure CheckPoint)
math(EXPR guide_index "${CHAPTER} - 1")
string(JSON guide GET "${user}" Configure GuideToNext ${guide_index})
if(NOT checkpoint EQUAL next_index OR NOT guide STREQUAL "OFF")
  message(FATAL_ERROR "expected check point ${next_index} and chapter ${CHAPTER}'s guide spent, got ${checkpoint} and ${guide}")
endif()
math(EXPR last_record "${last_index} - 1")
string(JSON shown ERROR_VARIABLE missing GET "${user}" ChapterLevel ${last_record} HasShowPan)
if(missing OR NOT shown)
  message(FATAL_ERROR "finishing level ${CHAPTER}-8 with both pieces showed no pan (the chapter's picture)")
endif()
string(JSON achievements GET "${user}" Configure Achievements)
if(NOT achievements MATCHES "\"chapter_${CHAPTER}\"")
  message(FATAL_ERROR "the chapter's achievement was not given: ${achievements}")
endif()
