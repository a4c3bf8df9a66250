# The terrain-shaping sections, played from recorded keys (tests/assets/replays):
# each solution ends exactly as recorded, and standing under a stone pillar as
# it drops kills her. Without its switch the stone wall of 1-5-5 holds her; a
# flip asked for while the grower of 1-5-7 grows is refused, and one asked for
# later is not. Runs cut off after a key (a check point) leave a save, and a
# recovery rebuilds both worlds from it: 1-5-7's taken while the grower's rows
# still rose shows the pit filled at once in black and opened in white; 1-5-5's
# taken while the wall crumbled has no wall; 1-5-8's has the deformer's second
# shape in place.
# Run as: cmake -DGAME=path/to/palewayfare -DWORK=dir -P CheckShaping.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
include(${CMAKE_CURRENT_LIST_DIR}/ReplayRuns.cmake)
set(REPLAYS ${TEST_ASSETS}/replays)
set(head "palewayfare-replay 1\n")

# Every line of the black world's blocks is the complement of the white
# world's line the other way up, read backwards.
function(expect_complement dump what)
  string(JSON rows LENGTH "${dump}" worlds 0 blocks)
  math(EXPR last "${rows} - 1")
  foreach(r RANGE ${last})
    math(EXPR other "${last} - ${r}")
    string(JSON b GET "${dump}" worlds 0 blocks ${r})
    string(JSON w GET "${dump}" worlds 1 blocks ${other})
    string(LENGTH "${b}" width)
    math(EXPR end "${width} - 1")
    foreach(c RANGE ${end})
      math(EXPR wc "${end} - ${c}")
      string(SUBSTRING "${b}" ${c} 1 bc)
      string(SUBSTRING "${w}" ${wc} 1 wcell)
      if(bc STREQUAL wcell)
        message(FATAL_ERROR "${what}: black line ${r} column ${c} and its white reverse are both '${bc}'")
      endif()
    endforeach()
  endforeach()
endfunction()

# ---- the recorded solutions and the crush ------------------------------------------
foreach(section 1_5_5 1_5_6 1_5_7 1_5_8)
  file(READ ${REPLAYS}/${section}.txt keys)
  run_replay(${section} "${keys}" --frames 2000)
  file(READ ${WORK}/${section}.json got)
  file(READ ${REPLAYS}/${section}.result.json want)
  string(JSON same EQUAL "${got}" "${want}")
  if(NOT same)
    message(FATAL_ERROR "${section}: the run changed.\n  now:      ${got}\n  recorded: ${want}")
  endif()
endforeach()
file(READ ${REPLAYS}/crush_1_5_6.txt keys)
expect_outcome(crush "${keys}" dead --frames 2000)

# ---- the wall holds without its switch ---------------------------------------------
run_replay(held "${head}level 1_5_5\n10 right down\n" --frames 900)
file(READ ${WORK}/held.json result)
string(JSON got GET "${result}" outcome)
file(READ ${WORK}/held-state.json dump)
string(JSON hx GET "${dump}" worlds 0 units 0 x)
# The wall's first column is 20 (x 1280); row 4 is the 20th line from the top.
string(JSON row GET "${dump}" worlds 0 blocks 19)
string(SUBSTRING "${row}" 20 2 wall)
if(NOT got STREQUAL "running" OR hx GREATER 1280 OR NOT wall STREQUAL "##")
  message(FATAL_ERROR "without its switch the wall should hold her: outcome ${got}, x ${hx}, cells '${wall}'")
endif()

# ---- no flip while the grower grows -------------------------------------------------
# She crosses the switch on 10 at about frame 132; the rows rise until 0.8 s
# later and the flip stays locked 0.5 s more.
run_replay(flip_growing "${head}level 1_5_7\n10 right down\n140 right up\n150 b down\n154 b up\n" --frames 300)
run_replay(flip_grown "${head}level 1_5_7\n10 right down\n140 right up\n260 b down\n264 b up\n" --frames 400)
file(READ ${WORK}/flip_growing.json growing)
file(READ ${WORK}/flip_grown.json grown)
string(JSON refused GET "${growing}" flips)
string(JSON taken GET "${grown}" flips)
if(NOT refused EQUAL 0 OR NOT taken EQUAL 1)
  message(FATAL_ERROR "flips while growing ${refused} (expected 0), after ${taken} (expected 1)")
endif()

# ---- a save taken mid-growth --------------------------------------------------------
run_replay(midgrowth "${head}level 1_5_7\n10 right down\n" --frames 150)
# When cut off, only the lower rows had grown: the pit's top row (3) was open.
file(READ ${WORK}/midgrowth-state.json cut)
string(JSON row GET "${cut}" worlds 0 blocks 20)
string(SUBSTRING "${row}" 20 4 top)
if(NOT top STREQUAL "....")
  message(FATAL_ERROR "the save was meant to be taken while the rows rose; row 3 of the pit was '${top}'")
endif()
recover_saved(midgrowth 1_5_7 2)
file(READ ${WORK}/midgrowth-recovered.json dump)
# Black rows 0-3 are the last four lines; their mirror in white, columns 24-27
# of white rows 20-23, the first four lines.
foreach(line 20 21 22 23)
  string(JSON black_row GET "${dump}" worlds 0 blocks ${line})
  math(EXPR white_line "23 - ${line}")
  string(JSON white_row GET "${dump}" worlds 1 blocks ${white_line})
  string(SUBSTRING "${black_row}" 20 4 black_cells)
  string(SUBSTRING "${white_row}" 24 4 white_cells)
  if(NOT black_cells STREQUAL "####" OR NOT white_cells STREQUAL "....")
    message(FATAL_ERROR "recovered grower, line ${line}: black '${black_cells}', white '${white_cells}'")
  endif()
endforeach()
expect_complement("${dump}" "recovered 1-5-7")
string(JSON hx GET "${dump}" worlds 0 units 0 x)
# The key stands on column 11 (736 its middle).
if(hx LESS 690 OR hx GREATER 780)
  message(FATAL_ERROR "recovered hero at x ${hx}, expected at the key near 736")
endif()

# ---- a save taken while the wall crumbles -------------------------------------------
# The switch on 1 opens the wall as she walks over it; the key on 0 is taken
# just after, and at frame 100 the wall is half gone.
file(READ ${REPLAYS}/1_5_5.txt keys)
run_replay(crumbling "${keys}" --frames 100)
file(READ ${WORK}/crumbling-state.json cut)
string(JSON top GET "${cut}" worlds 0 blocks 17)
string(SUBSTRING "${top}" 20 2 top)
if(NOT top STREQUAL "##")
  message(FATAL_ERROR "the save was meant to be taken while the wall crumbled; its top row was '${top}'")
endif()
recover_saved(crumbling 1_5_5 2)
file(READ ${WORK}/crumbling-recovered.json dump)
foreach(line 17 18 19)
  string(JSON row GET "${dump}" worlds 0 blocks ${line})
  string(SUBSTRING "${row}" 20 2 cells)
  if(NOT cells STREQUAL "..")
    message(FATAL_ERROR "recovered 1-5-5: the opened wall came back on line ${line}: '${cells}'")
  endif()
endforeach()
expect_complement("${dump}" "recovered 1-5-5")

# ---- a save taken after the deformer changed -----------------------------------------
file(READ ${REPLAYS}/1_5_8.txt keys)
run_replay(deformed "${keys}" --frames 200)
recover_saved(deformed 1_5_8 2)
file(READ ${WORK}/deformed-recovered.json dump)
# Lying flat in the notch (row 3, columns 23-25), nothing standing above it.
string(JSON floor GET "${dump}" worlds 0 blocks 20)
string(JSON above GET "${dump}" worlds 0 blocks 19)
string(SUBSTRING "${floor}" 23 3 floor)
string(SUBSTRING "${above}" 23 3 above)
if(NOT floor STREQUAL "###" OR NOT above STREQUAL "...")
  message(FATAL_ERROR "recovered 1-5-8: the notch '${floor}', above it '${above}'")
endif()
expect_complement("${dump}" "recovered 1-5-8")
