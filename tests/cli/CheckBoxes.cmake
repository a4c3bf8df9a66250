# The box sections, played from recorded keys: a box pushed into the spike pit
# of 1-5-1 to walk across, into the hole of 1-5-2 as a step out of it, onto the
# hold switch of 1-5-3 (which runs the raft she crosses on), and into the notch of 1-5-4, which carves the wall out
# of the white world's corridor (without it she stays in front of the wall).
# Standing under the box that falls at the start of 1-5-3 kills her. A run of
# 1-5-2 that passes the key (a check point) and is then cut off by its frame
# limit leaves a save; recovering the section starts her at the key with the
# box still in the hole.
# Run as: cmake -DGAME=path/to/palewayfare -DWORK=dir -P CheckBoxes.cmake
# The test sections (tests/assets/map) come first on the asset path and shadow
# the shipped maps of the same names.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
include(${CMAKE_CURRENT_LIST_DIR}/ReplayRuns.cmake)
set(head "palewayfare-replay 1\n")
# Keys are held to the end: a run ends with the level, or at 1500 frames.
set(limit --frames 1500)

# The position of the first unit named `unit` in world `world` of a state dump.
function(unit_position dump world unit out_x out_y)
  string(JSON count LENGTH "${dump}" worlds ${world} units)
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${last})
    string(JSON name GET "${dump}" worlds ${world} units ${i} name)
    if(name STREQUAL unit)
      string(JSON x GET "${dump}" worlds ${world} units ${i} x)
      string(JSON y GET "${dump}" worlds ${world} units ${i} y)
      set(${out_x} ${x} PARENT_SCOPE)
      set(${out_y} ${y} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "no unit ${unit} in world ${world}")
endfunction()

# Right held: the box slides six cells, drops over the spikes, she walks across.
expect_outcome(gap "${head}level 1_5_1\n10 right down\n" complete ${limit})
# Right held: the box falls two cells into the hole; a jump out of what is left.
expect_outcome(step "${head}level 1_5_2\n10 right down\n600 a down\n608 a up\n" complete ${limit})
# Ten cells and let go: the box stops on the switch, which runs the raft in the
# spike pit; a jump over the box, a wait at the edge, a ride across and off.
expect_outcome(switch "${head}level 1_5_3\n10 right down\n500 right up\n540 a down\n542 right down\n548 a up\n590 right up\n885 right down\n935 right up\n1096 right down\n" complete ${limit})
# The same without letting go in time: the box passes the switch and the raft
# stays at the near end; walking on, she falls into the spikes.
expect_outcome(switch_missed "${head}level 1_5_3\n10 right down\n" dead ${limit})
# Three blocks and stop, under the box falling from the sky.
expect_outcome(crush "${head}level 1_5_3\n10 right down\n40 right up\n" dead ${limit})
# The box into the notch, a flip on 19, and the white corridor to its end.
expect_outcome(passage "${head}level 1_5_4\n10 right down\n400 right up\n480 b down\n486 b up\n560 left down\n" complete ${limit})

# Without the box in the notch the white wall stands: a flip early on, out of
# the dip the resting box's mirror leaves, and she is held in front of the wall.
run_replay(no_passage "${head}level 1_5_4\n10 right down\n100 right up\n160 b down\n166 b up\n240 left down\n300 a down\n306 a up\n500 a down\n506 a up\n" --frames 1400)
file(READ ${WORK}/no_passage.json result)
string(JSON got GET "${result}" outcome)
file(READ ${WORK}/no_passage-state.json dump)
unit_position("${dump}" 1 hero x y)
if(NOT got STREQUAL "running" OR x LESS 1780)
  message(FATAL_ERROR "without the box the wall should hold her: outcome ${got}, white x ${x}")
endif()

# Past the key, then cut off: the save is written on the way out.
run_replay(checkpoint "${head}level 1_5_2\n10 right down\n600 a down\n608 a up\n" --frames 760)
if(NOT EXISTS ${WORK}/data-checkpoint/1_5_2.sav)
  message(FATAL_ERROR "a run cut off after the check point left no save")
endif()
execute_process(COMMAND ${GAME} --assets ${TEST_ASSETS} --headless --level 1_5_2 --recover --frames 5 --data-dir ${WORK}/data-checkpoint
                        --dump-state ${WORK}/recovered.json
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "--recover exited ${rc}: ${err}")
endif()
file(READ ${WORK}/recovered.json dump)
unit_position("${dump}" 0 hero hx hy)
unit_position("${dump}" 0 terrain_box bx by)
# The key stands on column 27 (1728 its middle); the hole is on column 22.
if(hx LESS 1690 OR hx GREATER 1770)
  message(FATAL_ERROR "recovered hero at x ${hx}, expected at the key near 1728")
endif()
if(NOT bx EQUAL 1440 OR NOT by EQUAL 256)
  message(FATAL_ERROR "recovered box at (${bx}, ${by}), expected in the hole at (1440, 256)")
endif()
# Both terrains as the box leaves them: its cell solid in black (row 4 is the
# 20th line from the top), its mirror's hole in white (cell (25, 19), line 5).
string(JSON black_row GET "${dump}" worlds 0 blocks 19)
string(JSON white_row GET "${dump}" worlds 1 blocks 4)
string(SUBSTRING "${black_row}" 22 1 black_cell)
string(SUBSTRING "${white_row}" 25 1 white_cell)
if(NOT black_cell STREQUAL "#" OR NOT white_cell STREQUAL ".")
  message(FATAL_ERROR "recovered terrains: black cell (22, 4) '${black_cell}', white cell (25, 19) '${white_cell}'")
endif()
