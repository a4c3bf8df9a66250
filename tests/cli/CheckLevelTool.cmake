# The level tool over the shipped maps (they must pass), over small broken
# copies of a one-section fixture (each must fail naming the file and the
# fault), and mirroring: a broken white map mirrored comes out exactly as the
# complement, and the shipped and test white maps are exactly what mirroring
# writes; the maps are what their drawings give and pass the art checker.
# Run as: cmake -DPWLEVEL=path/to/pwlevel -DSOURCE=repo -DWORK=scratch [-DASSETS=build/assets]
#         -P CheckLevelTool.cmake
foreach(var PWLEVEL SOURCE WORK)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "CheckLevelTool.cmake needs -D${var}=...")
  endif()
endforeach()
set(FIXTURES ${SOURCE}/tests/cli/fixtures/pwlevel)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

# Runs the tool in DIR (its content folder) and leaves rc, out and err in the caller.
function(run_tool dir)
  execute_process(COMMAND ${PWLEVEL} ${ARGN} WORKING_DIRECTORY ${dir}
                  RESULT_VARIABLE code OUTPUT_VARIABLE text ERROR_VARIABLE errors)
  set(rc "${code}" PARENT_SCOPE)
  set(out "${text}" PARENT_SCOPE)
  set(err "${errors}" PARENT_SCOPE)
endfunction()

function(must_hold what text expected)
  string(FIND "${text}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${what}: expected\n  ${expected}\nin:\n${text}")
  endif()
endfunction()

# A fresh copy of the good fixture under WORK/NAME; CASE_DIR names it.
macro(new_case name)
  set(CASE_DIR ${WORK}/${name})
  file(COPY ${FIXTURES}/good/ DESTINATION ${CASE_DIR})
endmacro()

function(edit file old new)
  file(READ ${CASE_DIR}/${file} text)
  string(FIND "${text}" "${old}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "fixture edit: '${old}' is not in ${file}")
  endif()
  string(REPLACE "${old}" "${new}" text "${text}")
  file(WRITE ${CASE_DIR}/${file} "${text}")
endfunction()

function(copy_section to)
  foreach(world black white)
    file(COPY_FILE ${CASE_DIR}/map/1_1_1_${world}.tmx ${CASE_DIR}/map/${to}_${world}.tmx)
  endforeach()
endfunction()

# `check` (with ARGN) in the case must exit 1 and print the expected line.
function(expect_problem expected)
  run_tool(${CASE_DIR} check ${ARGN} --content .)
  if(NOT rc EQUAL 1)
    message(FATAL_ERROR "${CASE_DIR}: check exited ${rc}, expected 1\n${out}${err}")
  endif()
  must_hold("${CASE_DIR}" "${out}" "${expected}")
  must_hold("${CASE_DIR}" "${out}" "problem(s) in")
endfunction()

function(expect_clean)
  run_tool(${CASE_DIR} check ${ARGN} --content .)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${CASE_DIR}: check exited ${rc}, expected 0\n${out}${err}")
  endif()
  must_hold("${CASE_DIR}" "${out}" "section(s) checked, no problems")
endfunction()

# ---- the shipped content ----------------------------------------------------------
# No --content: the tool finds the repository's content/ by itself.
run_tool(${SOURCE} check)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the shipped maps fail the level check (exit ${rc}):\n${out}${err}")
endif()
must_hold("shipped maps" "${out}" "section(s) checked, no problems")
# The built assets, whose catalogue is scrambled.
if(DEFINED ASSETS AND EXISTS ${ASSETS}/data/data.json)
  run_tool(${WORK} check --content ${ASSETS})
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the built assets fail the level check (exit ${rc}):\n${out}${err}")
  endif()
endif()

# ---- one section, as it should be (20 x 12 tiles of 128 cover the screen exactly) --
new_case(good)
expect_clean()
expect_clean(1_1_1)
expect_problem("map/1_1_2_black.tmx: missing" 1_1_2)

# ---- objects and their records ------------------------------------------------------
new_case(trigger_record)
edit(map/1_1_1_white.tmx [[name="destination" gid]] [[name="terrain_boxx" gid]])
expect_problem([[map/1_1_1_white.tmx: object 2 "terrain_boxx": no catalogue record (trigger_terrain_boxx)]])

new_case(character_record)
edit(map/1_1_1_white.tmx [[<objectgroup id="2" name="character"/>]]
     [[<objectgroup id="2" name="character"><object id="5" name="crawlr" x="0" y="0" width="10" height="10"/></objectgroup>]])
expect_problem([[map/1_1_1_white.tmx: object 5 "crawlr": no catalogue record (character_crawlr)]])

new_case(no_hero)
# A group of another name is never read, so its hero does not count.
edit(map/1_1_1_black.tmx [[name="character">]] [[name="people">]])
expect_problem([[map/1_1_1_black.tmx: section 1_1_1 has no "hero" object]])

new_case(two_heroes)
edit(map/1_1_1_white.tmx [[<objectgroup id="2" name="character"/>]]
     [[<objectgroup id="2" name="character"><object id="5" name="hero" x="0" y="0" width="40" height="92"/></objectgroup>]])
expect_problem([[map/1_1_1_white.tmx: object 5 "hero": a second hero in section 1_1_1 (the first is object 1 "hero" of map/1_1_1_black.tmx)]])

new_case(no_catalogue)
file(REMOVE ${CASE_DIR}/data/data.json)
expect_problem("data/data.json: missing or empty")

# ---- beyond what the game loads ------------------------------------------------------
# The map's own size is what counts: the game refuses such a map whatever its layers hold.
new_case(too_large)
edit(map/1_1_1_black.tmx [[width="20" height="12" tilewidth]] [[width="257" height="256" tilewidth]])
expect_problem("map/1_1_1_black.tmx: 257 x 256 tiles is more than 65536 tiles in all: the game refuses the map")

# ---- the two maps ------------------------------------------------------------------
new_case(complement)
file(COPY_FILE ${FIXTURES}/white_three_cells_wrong.tmx ${CASE_DIR}/map/1_1_1_white.tmx)
expect_problem("map/1_1_1_white.tmx: 3 terrain cell(s) are not the complement of the black terrain turned half round, first at column 3, row 0 from the top")

new_case(sizes)
file(COPY_FILE ${FIXTURES}/white_21_columns.tmx ${CASE_DIR}/map/1_1_1_white.tmx)
expect_problem("map/1_1_1_white.tmx: 21 x 12 tiles of 128 x 128, its black map 20 x 12 of 128 x 128")

new_case(screen)
foreach(world black white)
  edit(map/1_1_1_${world}.tmx [[tilewidth="128" tileheight="128" infinite]] [[tilewidth="64" tileheight="64" infinite]])
endforeach()
expect_problem("map/1_1_1_black.tmx: 20 x 12 tiles of 64 x 64 cover 640 x 384 at scale 0.5, less than the 1280 x 720 screen")

new_case(no_terrain)
edit(map/1_1_1_white.tmx [[name="terrain" width]] [[name="ground" width]])
expect_problem([[map/1_1_1_white.tmx: no "terrain" tile layer]])

new_case(missing_white)
file(REMOVE ${CASE_DIR}/map/1_1_1_white.tmx)
expect_problem("map/1_1_1_white.tmx: missing")

new_case(unreadable)
file(WRITE ${CASE_DIR}/map/1_1_1_white.tmx "<map width=\"20\"")
expect_problem("map/1_1_1_white.tmx: cannot be read as a map")

# ---- sections and levels in the order the game reaches them --------------------------
new_case(section_gap)
copy_section(1_1_3)
expect_problem("map/1_1_3_black.tmx: section 3 of level 1-1 is never reached: section 2")
# One section alone is checked without the order.
expect_clean(1_1_3)

new_case(no_first_section)
copy_section(1_2_2)
expect_problem("map/1_2_2_black.tmx: section 2 of level 1-2 is never reached: section 1")

new_case(level_hole)
copy_section(1_3_1)
expect_problem("map/1_3_1_black.tmx: level 1-3 is never reached in the selection order: level 1-2 before it has no first section")

# A chapter with no level yet: the chapters after it wait for it, in order.
new_case(chapter_not_made)
foreach(section 1_2_1 1_3_1 1_4_1 1_5_1 1_6_1 1_7_1 1_8_1 3_1_1 3_2_1)
  copy_section(${section})
endforeach()
expect_clean()
run_tool(${CASE_DIR} check --content .) # expect_clean keeps its output to itself
must_hold("chapter_not_made" "${out}" "note: chapter 3 waits for chapter 2, which has no level yet")
# A hole inside the waiting chapter is still a fault.
copy_section(3_4_1)
expect_problem("map/3_4_1_black.tmx: level 3-4 is never reached in the selection order: level 3-3 before it has no first section")
# A chapter whose last levels are not drawn yet: the chapters after it wait too,
# but a hole between its drawn levels is a fault.
new_case(chapter_partly_made)
foreach(section 1_2_1 1_3_1 1_4_1 1_5_1 1_6_1 1_7_1 1_8_1 2_1_1 2_2_1 3_1_1)
  copy_section(${section})
endforeach()
expect_clean()
run_tool(${CASE_DIR} check --content .) # expect_clean keeps its output to itself
must_hold("chapter_partly_made" "${out}" "note: chapter 3 waits for levels 2-3 to 2-8, not made yet")
copy_section(2_4_1)
expect_problem("map/2_4_1_black.tmx: level 2-4 is never reached in the selection order: level 2-3 before it has no first section")

# A chapter whose first levels are not drawn yet: its later levels wait for
# them; a hole after its first drawn level is still a fault.
new_case(first_levels_not_made)
foreach(section 1_2_1 1_3_1 1_4_1 1_5_1 1_6_1 1_7_1 1_8_1 2_3_1 2_4_1)
  copy_section(${section})
endforeach()
expect_clean()
run_tool(${CASE_DIR} check --content .) # expect_clean keeps its output to itself
must_hold("first_levels_not_made" "${out}" "note: levels 2-3 onwards wait for levels 2-1 to 2-2, not made yet")
copy_section(2_6_1)
expect_problem("map/2_6_1_black.tmx: level 2-6 is never reached in the selection order: level 2-5 before it has no first section")

new_case(past_last_chapter)
copy_section(5_1_1)
expect_problem("map/5_1_1_black.tmx: chapter 5 is past the game's last chapter (4)")

new_case(bad_name)
file(COPY_FILE ${CASE_DIR}/map/1_1_1_black.tmx ${CASE_DIR}/map/01_1_1_black.tmx)
expect_problem("map/01_1_1_black.tmx: not named C_L_S_black.tmx or C_L_S_white.tmx")

# ---- mirror ------------------------------------------------------------------------
# Three wrong cells, stored base64 + zlib behind a decoration layer: mirrored,
# the file is byte for byte the good white map (CSV cells, all else kept).
new_case(mirror)
file(COPY_FILE ${FIXTURES}/white_three_cells_wrong.tmx ${CASE_DIR}/map/1_1_1_white.tmx)
run_tool(${CASE_DIR} mirror 1_1_1 --content .)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "mirror exited ${rc}:\n${out}${err}")
endif()
must_hold("mirror" "${out}" "map/1_1_1_white.tmx: wrote the complement of the black terrain (3 cell(s) changed)")
file(READ ${CASE_DIR}/map/1_1_1_white.tmx mirrored)
file(READ ${FIXTURES}/good/map/1_1_1_white.tmx expected)
if(NOT mirrored STREQUAL expected)
  message(FATAL_ERROR "the mirrored white map differs from the good one:\n${mirrored}")
endif()
expect_clean()
run_tool(${CASE_DIR} mirror 1_1_1 --content .)
must_hold("mirror again" "${out}" "already the complement of the black terrain; left as it was")

# Mirroring compares cells, not text: a complement the editor saved in another
# encoding (here one <tile> element a cell) is left as it was.
new_case(mirror_encoding)
file(READ ${CASE_DIR}/map/1_1_1_white.tmx white)
string(REGEX MATCH "<data encoding=\"csv\">[^<]*</data>" csv "${white}")
string(REGEX REPLACE "<data encoding=\"csv\">|</data>|[ \n\r]" "" cells "${csv}")
string(REPLACE "," ";" cells "${cells}")
set(tiles "<data>")
foreach(gid ${cells})
  string(APPEND tiles "<tile gid=\"${gid}\"/>")
endforeach()
string(APPEND tiles "</data>")
string(REPLACE "${csv}" "${tiles}" white "${white}")
file(WRITE ${CASE_DIR}/map/1_1_1_white.tmx "${white}")
run_tool(${CASE_DIR} mirror 1_1_1 --content .)
must_hold("mirror of another encoding" "${out}" "already the complement of the black terrain; left as it was")
file(READ ${CASE_DIR}/map/1_1_1_white.tmx after)
if(NOT after STREQUAL white)
  message(FATAL_ERROR "mirroring rewrote a white map whose cells already were the complement")
endif()

# Maps of two sizes cannot be mirrored, and the white one stays as it was.
new_case(mirror_sizes)
file(COPY_FILE ${FIXTURES}/white_21_columns.tmx ${CASE_DIR}/map/1_1_1_white.tmx)
run_tool(${CASE_DIR} mirror 1_1_1 --content .)
if(NOT rc EQUAL 1)
  message(FATAL_ERROR "mirror of maps of two sizes exited ${rc}, expected 1\n${out}${err}")
endif()
must_hold("mirror sizes" "${out}" "map/1_1_1_white.tmx: its terrain is 21 x 12 tiles, the black one 20 x 12")
file(READ ${CASE_DIR}/map/1_1_1_white.tmx after)
file(READ ${FIXTURES}/white_21_columns.tmx before)
if(NOT after STREQUAL before)
  message(FATAL_ERROR "a refused mirror changed the white map")
endif()

run_tool(${CASE_DIR} mirror 1_1_2 --content .)
if(NOT rc EQUAL 1)
  message(FATAL_ERROR "mirror of a missing section exited ${rc}, expected 1")
endif()
must_hold("mirror missing" "${out}" "map/1_1_2_black.tmx: missing")

# The shipped white maps, and those of the test sections (tests/assets/map),
# are what the level scripts wrote: most of each white terrain wiped,
# mirroring writes every file back byte for byte.
foreach(maps shipped:${SOURCE}/content/map tests:${SOURCE}/tests/assets/map)
  string(REPLACE ":" ";" maps "${maps}")
  list(GET maps 0 case)
  list(GET maps 1 folder)
  set(CASE_DIR ${WORK}/${case})
  file(COPY ${folder} ${SOURCE}/content/data DESTINATION ${CASE_DIR})
  file(GLOB whites RELATIVE ${CASE_DIR}/map ${CASE_DIR}/map/*_white.tmx)
  if(NOT whites)
    message(FATAL_ERROR "no white maps in ${folder}")
  endif()
  foreach(name ${whites})
    file(READ ${CASE_DIR}/map/${name} original)
    # Twice, as a replacement does not overlap the one before it.
    string(REPLACE ",2," ",0," wiped "${original}")
    string(REPLACE ",2," ",0," wiped "${wiped}")
    file(WRITE ${CASE_DIR}/map/${name} "${wiped}")
    string(REPLACE "_white.tmx" "" section ${name})
    run_tool(${CASE_DIR} mirror ${section} --content .)
    file(READ ${CASE_DIR}/map/${name} mirrored)
    if(NOT rc EQUAL 0 OR NOT mirrored STREQUAL original)
      message(FATAL_ERROR "mirroring ${case} ${name} does not give the file back (exit ${rc}):\n${out}${err}")
    endif()
  endforeach()
endforeach()
# The test sections pass the check as the shipped ones do (the tests play them
# with the shipped catalogue, and their pictures are the copies beside them),
# but for the selection order: the tests enter each of them directly.
run_tool(${WORK}/tests check --content . --any-order)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the test sections fail the level check (exit ${rc}):\n${out}${err}")
endif()

# ---- the drawings, when Python is there ------------------------------------------------
# Every map under content/map and tests/assets/map is what its drawing in
# tools/art gives, and no map is left that no drawing writes: a drawing edited
# without writing its maps again (or a map edited by hand) fails here, before
# its solution replay is found stale.
find_program(PYTHON3 python3)
if(PYTHON3)
  # The shaping sections and the deformers' shape maps come from shaping_maps.py.
  foreach(script level_maps.py shaping_maps.py)
    execute_process(COMMAND ${PYTHON3} ${SOURCE}/tools/art/${script} --root ${WORK}/drawn
                    RESULT_VARIABLE code OUTPUT_QUIET ERROR_VARIABLE text)
    if(NOT code EQUAL 0)
      message(FATAL_ERROR "${script} failed (exit ${code}):\n${text}")
    endif()
  endforeach()
  foreach(folder content/map tests/assets/map content/data)
    file(GLOB drawn RELATIVE ${WORK}/drawn/${folder} ${WORK}/drawn/${folder}/*.tmx)
    file(GLOB kept RELATIVE ${SOURCE}/${folder} ${SOURCE}/${folder}/*.tmx)
    if(NOT drawn STREQUAL kept)
      message(FATAL_ERROR "${folder} holds ${kept}, the drawings write ${drawn}")
    endif()
    foreach(name ${drawn})
      file(READ ${WORK}/drawn/${folder}/${name} want)
      file(READ ${SOURCE}/${folder}/${name} have)
      if(NOT want STREQUAL have)
        message(FATAL_ERROR "${folder}/${name} is not what its drawing gives: run tools/art/level_maps.py and shaping_maps.py")
      endif()
    endforeach()
  endforeach()
  execute_process(COMMAND ${PYTHON3} ${SOURCE}/tools/art/check_maps.py
                  RESULT_VARIABLE code OUTPUT_QUIET ERROR_VARIABLE text)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "check_maps.py finds problems (exit ${code}):\n${text}")
  endif()
  # A map edited since the script wrote it (as the map editor would) is not
  # written over: the run fails naming it and the edit stays, until the
  # script is told to lose it.
  set(edited ${WORK}/drawn/content/map/1_2_1_white.tmx)
  file(READ ${edited} drawn_text)
  string(REPLACE "<map " "<map class=\"edited\" " edited_text "${drawn_text}")
  file(WRITE ${edited} "${edited_text}")
  execute_process(COMMAND ${PYTHON3} ${SOURCE}/tools/art/level_maps.py --root ${WORK}/drawn
                  RESULT_VARIABLE code OUTPUT_QUIET ERROR_VARIABLE text)
  file(READ ${edited} after)
  if(NOT code EQUAL 1 OR NOT text MATCHES "1_2_1_white.tmx has changed since" OR NOT after STREQUAL edited_text)
    message(FATAL_ERROR "level_maps.py wrote over an edited map (exit ${code}):\n${text}")
  endif()
  execute_process(COMMAND ${PYTHON3} ${SOURCE}/tools/art/level_maps.py --root ${WORK}/drawn --overwrite ${edited}
                  RESULT_VARIABLE code OUTPUT_QUIET ERROR_VARIABLE text)
  file(READ ${edited} after)
  if(NOT code EQUAL 0 OR NOT after STREQUAL drawn_text)
    message(FATAL_ERROR "level_maps.py --overwrite did not write the map again (exit ${code}):\n${text}")
  endif()
  # The editor's project, its object types and the property tables of the
  # level notes are what the catalogue gives.
  execute_process(COMMAND ${PYTHON3} ${SOURCE}/tools/art/tiled_project.py --check
                  RESULT_VARIABLE code OUTPUT_QUIET ERROR_VARIABLE text)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "tiled_project.py --check (exit ${code}):\n${text}")
  endif()
endif()

# ---- stamping replays ------------------------------------------------------------------
# A stamped replay's maps line is the fingerprint the game checks (the shipped
# replays pass their golden tests with the lines this writes); only that line
# changes, one is added after the level line when missing, and a replay from
# the title is left alone.
set(CASE_DIR ${WORK}/stamp)
file(MAKE_DIRECTORY ${CASE_DIR})
file(READ ${SOURCE}/content/replays/1_1_1.txt stamped)
string(REGEX MATCH "\nmaps [0-9a-f]+\n" maps_line "${stamped}")
if(NOT maps_line)
  message(FATAL_ERROR "content/replays/1_1_1.txt carries no maps line")
endif()
string(REPLACE "${maps_line}" "\nmaps 00000000\n" stale "${stamped}")
string(REPLACE "${maps_line}" "\n" unstamped "${stamped}")
file(WRITE ${CASE_DIR}/stale.txt "${stale}")
file(WRITE ${CASE_DIR}/unstamped.txt "${unstamped}")
file(WRITE ${CASE_DIR}/title.txt "palewayfare-replay 1\nlevel title\nmaps 00000000\n5 a down\n")
run_tool(${CASE_DIR} stamp stale.txt unstamped.txt title.txt --content ${SOURCE}/content)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "stamp exited ${rc}:\n${out}${err}")
endif()
must_hold("stamp" "${out}" "stale.txt: maps")
must_hold("stamp" "${out}" "(was 00000000)")
must_hold("stamp" "${out}" "(was none)")
must_hold("stamp" "${out}" "title.txt: starts at the title")
file(READ ${CASE_DIR}/stale.txt after)
if(NOT after STREQUAL stamped)
  message(FATAL_ERROR "a stamped replay differs from the shipped one beyond its maps line:\n${after}")
endif()
file(READ ${CASE_DIR}/unstamped.txt after)
string(REGEX REPLACE "(\nlevel 1_1_1)\n" "\\1${maps_line}" expected_unstamped "${unstamped}")
if(NOT after STREQUAL expected_unstamped)
  message(FATAL_ERROR "a replay without a maps line was not given one after its level line:\n${after}")
endif()
run_tool(${CASE_DIR} stamp stale.txt --content ${SOURCE}/content)
must_hold("stamp again" "${out}" "already")
# A test section shadows the shipped maps of its name when its folder is given first.
file(WRITE ${CASE_DIR}/shadowed.txt "${stamped}")
run_tool(${CASE_DIR} stamp shadowed.txt --assets ${SOURCE}/tests/assets --content ${SOURCE}/content)
if(NOT rc EQUAL 0 OR out MATCHES "already")
  message(FATAL_ERROR "stamping against the test sections gave the shipped maps' fingerprint:\n${out}${err}")
endif()
file(WRITE ${CASE_DIR}/broken.txt "palewayfare-replay 1\nlevel 9_9_9\n")
file(WRITE ${CASE_DIR}/bad.txt "palewayfare-replay 1\nlevel 1_1_1\n5 jump down\n")
run_tool(${CASE_DIR} stamp broken.txt bad.txt missing.txt --content ${SOURCE}/content)
if(NOT rc EQUAL 1)
  message(FATAL_ERROR "stamping replays that cannot be stamped exited ${rc}, expected 1")
endif()
must_hold("stamp without maps" "${out}" "broken.txt: the maps of section 9_9_9 cannot be read")
must_hold("stamp a bad replay" "${out}" "bad.txt: line 3")
must_hold("stamp a missing file" "${out}" "missing.txt: not found")

# ---- usage errors exit 2 ----------------------------------------------------------------
set(usage_cases
  " => no command"
  "frob => unknown command"
  "mirror => mirror needs a section"
  "check 1_1 => not a section"
  "check 01_1_1 => not a section"
  "check 1_1_1 1_1_2 => more than one section"
  "check --bogus => unknown option"
  "check --content => --content needs a folder"
  "check --content /no/such/folder/at/all => is not a folder"
  "stamp => stamp needs one replay file or more"
  "check --assets . => unknown option"
  "stamp x.txt --assets => --assets needs a folder")
foreach(case IN LISTS usage_cases)
  string(FIND "${case}" " => " arrow)
  string(SUBSTRING "${case}" 0 ${arrow} argtext)
  math(EXPR after "${arrow} + 4")
  string(SUBSTRING "${case}" ${after} -1 expected)
  separate_arguments(parts UNIX_COMMAND "${argtext}")
  run_tool(${WORK} ${parts})
  if(NOT rc EQUAL 2)
    message(FATAL_ERROR "'pwlevel ${argtext}': exit ${rc}, expected 2")
  endif()
  must_hold("pwlevel ${argtext}" "${err}" "${expected}")
endforeach()

# ---- the editor's own renderer, when it is installed --------------------------------
# A Qt program: without a display it needs the offscreen platform, or it aborts.
find_program(TMXRASTERIZER tmxrasterizer)
if(TMXRASTERIZER)
  if(NOT DEFINED ENV{QT_QPA_PLATFORM})
    set(ENV{QT_QPA_PLATFORM} offscreen)
  endif()
  file(GLOB shipped_maps ${SOURCE}/content/map/*.tmx ${SOURCE}/tests/assets/map/*.tmx)
  foreach(map ${shipped_maps})
    get_filename_component(name ${map} NAME_WE)
    # The editor's renderer is a Qt program: offscreen, it needs no display.
    execute_process(COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ${TMXRASTERIZER} ${map} ${WORK}/${name}.png
                    RESULT_VARIABLE code
                    OUTPUT_VARIABLE text ERROR_VARIABLE text)
    if(NOT code EQUAL 0 OR NOT EXISTS ${WORK}/${name}.png)
      message(FATAL_ERROR "tmxrasterizer cannot render ${map} (exit ${code}):\n${text}")
    endif()
  endforeach()
endif()
