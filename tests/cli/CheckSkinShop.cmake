# Skins bought with coins and worn, from the keys alone. A player with 600
# coins opens the shop from the selection screen, buys the second skin (500),
# is refused the fourth (1200, more than the 100 left) and enters level 1-1:
# the file then says she owns and wears the second skin, with 100 coins and
# without the fourth. A second run (a restart) still has it all.
# Run as: cmake -DGAME=palewayfare -DPWDATA=pwdata -DREPLAY=<the replay> -DWORK=dir -P CheckSkinShop.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/data)
file(WRITE ${WORK}/player.json
     "{\"data_version\":0,\"Configure\":{\"CheckPoint\":1,\"Coins\":600,\"GuideCoins\":true,\"GuideToRate\":false,\"LastDate\":\"20240101000000\"}}")
execute_process(COMMAND ${PWDATA} encode ${WORK}/player.json ${WORK}/data/palewayfare.data RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "pwdata could not write the player's file")
endif()

function(player_file out)
  execute_process(COMMAND ${PWDATA} decode ${WORK}/data/palewayfare.data OUTPUT_VARIABLE user RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the player's file cannot be read")
  endif()
  set(${out} "${user}" PARENT_SCOPE)
endfunction()

function(expect_worn user when)
  string(JSON coins GET "${user}" Configure Coins)
  string(JSON worn GET "${user}" Configure SkinIndex)
  string(JSON owned GET "${user}" Configure HasSkin2)
  string(JSON fourth ERROR_VARIABLE none GET "${user}" Configure HasSkin4)
  if(NOT coins EQUAL 100 OR NOT worn EQUAL 1 OR NOT owned STREQUAL "ON" OR fourth STREQUAL "ON")
    message(FATAL_ERROR "${when}: expected the second skin owned and worn, 100 coins and no fourth skin, got ${user}")
  endif()
endfunction()

execute_process(COMMAND ${GAME} --headless --replay ${REPLAY} --frames 600 --data-dir ${WORK}/data
                        --dump-state ${WORK}/bought.json
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "buying: exit ${rc}: ${err}")
endif()
file(READ ${WORK}/bought.json dump)
string(JSON level GET "${dump}" level)
if(NOT level STREQUAL "1_1_1")
  message(FATAL_ERROR "the keys did not lead into level 1-1 after the shop: ${level}")
endif()
player_file(user)
expect_worn("${user}" "after buying")

# A restart: the file is read again and written at exit, nothing lost.
execute_process(COMMAND ${GAME} --headless --level 1_1_1 --frames 90 --data-dir ${WORK}/data
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the restart: exit ${rc}: ${err}")
endif()
player_file(user)
expect_worn("${user}" "after a restart")
