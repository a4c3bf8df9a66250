# The game installed into a fresh prefix plays from anywhere: the installed
# program, started in another working directory, finds its assets at
# ../share/palewayfare and finishes section 1-1-1 from its solution replay.
# The desktop files, icons and manual page are where desktops look, and pass
# the desktop validators when those are installed. A copy of the program with
# no assets beside it says where it looked and exits 1.
# Run as: cmake -DBUILD=build-dir -DSOURCE=repo -DWORK=dir -P CheckInstall.cmake
set(PREFIX ${WORK}/prefix)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/elsewhere)
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (exit ${rc}):\n${out}")
endif()
set(APP org.palewayfare.PaleWayfare)
foreach(file bin/palewayfare bin/pwlevel bin/pwdata share/palewayfare/data/data.json
             share/palewayfare/map/1_1_1_black.tmx share/applications/${APP}.desktop
             share/metainfo/${APP}.metainfo.xml share/icons/hicolor/48x48/apps/${APP}.png
             share/icons/hicolor/256x256/apps/${APP}.png share/man/man6/palewayfare.6
             share/doc/PaleWayfare/LICENSE share/doc/PaleWayfare/LICENSE-content)
  if(NOT EXISTS ${PREFIX}/${file})
    message(FATAL_ERROR "the install lacks ${file}")
  endif()
endforeach()
file(READ ${PREFIX}/share/man/man6/palewayfare.6 man)
if(NOT man MATCHES "\\.TH PALEWAYFARE 6" OR NOT man MATCHES "fB\\\\-\\\\-replay\\\\fR")
  message(FATAL_ERROR "the manual page does not hold the options of --help")
endif()

execute_process(COMMAND ${PREFIX}/bin/palewayfare --headless --replay ${SOURCE}/content/replays/1_1_1.txt
                        --result result.json --data-dir data
                WORKING_DIRECTORY ${WORK}/elsewhere RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT EXISTS ${WORK}/elsewhere/result.json)
  message(FATAL_ERROR "the installed game did not run 1_1_1 (exit ${rc}): ${err}")
endif()
file(READ ${WORK}/elsewhere/result.json result)
string(JSON outcome GET "${result}" outcome)
if(NOT outcome STREQUAL "complete")
  message(FATAL_ERROR "the installed game did not finish 1_1_1: ${result}")
endif()

# The installed level tool checks the installed maps by itself.
execute_process(COMMAND ${PREFIX}/bin/pwlevel check WORKING_DIRECTORY ${WORK}/elsewhere
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out MATCHES "no problems")
  message(FATAL_ERROR "the installed pwlevel check (exit ${rc}):\n${out}${err}")
endif()

# Validators, when installed.
find_program(DESKTOP_FILE_VALIDATE desktop-file-validate)
if(DESKTOP_FILE_VALIDATE)
  execute_process(COMMAND ${DESKTOP_FILE_VALIDATE} ${PREFIX}/share/applications/${APP}.desktop
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0 OR NOT out STREQUAL "")
    message(FATAL_ERROR "desktop-file-validate refuses the desktop entry:\n${out}")
  endif()
endif()
find_program(APPSTREAMCLI appstreamcli)
if(APPSTREAMCLI)
  execute_process(COMMAND ${APPSTREAMCLI} validate --no-net ${PREFIX}/share/metainfo/${APP}.metainfo.xml
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "appstreamcli refuses the metainfo:\n${out}")
  endif()
endif()

# Without its assets the program starts nothing and names where it looked.
file(MAKE_DIRECTORY ${WORK}/lonely/bin)
file(COPY ${PREFIX}/bin/palewayfare DESTINATION ${WORK}/lonely/bin)
execute_process(COMMAND ${WORK}/lonely/bin/palewayfare --headless --frames 5 --data-dir data
                WORKING_DIRECTORY ${WORK}/elsewhere RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 1 OR NOT err MATCHES "assets" OR NOT err MATCHES "${WORK}/lonely/share/palewayfare")
  message(FATAL_ERROR "a program without assets: exit ${rc}, expected 1 naming where it looked: ${err}")
endif()
string(REGEX MATCHALL "\n" lines "${err}")
list(LENGTH lines count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "a program without assets should say so in one line:\n${err}")
endif()
