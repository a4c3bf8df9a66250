# Writes the game's manual page from its own --help, so that the two never
# disagree: each "  --option ARG   text" line becomes a tagged paragraph, and
# the lines indented under it continue its text.
# Run as: cmake -DGAME=palewayfare -DOUT=palewayfare.6 -DVERSION=x.y.z -P ManPage.cmake
execute_process(COMMAND ${GAME} --help OUTPUT_VARIABLE help RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT help MATCHES "^usage: palewayfare")
  message(FATAL_ERROR "${GAME} --help failed (exit ${rc})")
endif()

# Text for troff: backslashes doubled, hyphens made minus signs where they
# start an option, and a leading dot or quote kept from reading as a request.
function(escape text out)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  if(text MATCHES "^[.']")
    set(text "\\&${text}")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# TIMESTAMP honours SOURCE_DATE_EPOCH, so a reproducible build gets a fixed date.
string(TIMESTAMP today "%Y-%m-%d" UTC)
set(page ".TH PALEWAYFARE 6 \"${today}\" \"palewayfare ${VERSION}\" \"Games\"\n")
string(APPEND page ".SH NAME\npalewayfare \\- a puzzle platformer across two mirrored worlds\n")
string(APPEND page ".SH SYNOPSIS\n.B palewayfare\n[\\fIoptions\\fR]\n")
string(APPEND page ".SH DESCRIPTION\nEvery level is two worlds on one grid, a black one and a white one, "
                   "each the other turned half round: what is solid in one is open in the other. "
                   "The hero flips between them to push boxes, work switches and reach the goal.\n")
string(APPEND page ".SH OPTIONS\n")
string(REPLACE ";" "\\;" help "${help}")
string(REPLACE "\n" ";" lines "${help}")
foreach(line IN LISTS lines)
  if(line MATCHES "^usage:" OR line STREQUAL "")
    continue()
  endif()
  if(line MATCHES "^  (-[^ ]+( [A-Z][^ ]*)?) +(.*)$")
    set(term "${CMAKE_MATCH_1}")
    set(text "${CMAKE_MATCH_3}")
    string(REGEX REPLACE "^(-[^ ]+) (.+)$" "\\\\fB\\1\\\\fR \\\\fI\\2\\\\fR" term "${term}")
    if(NOT term MATCHES "fB")
      set(term "\\fB${term}\\fR")
    endif()
    string(REPLACE "-" "\\-" term "${term}")
    escape("${text}" text)
    string(APPEND page ".TP\n${term}\n${text}\n")
  else()
    string(STRIP "${line}" text)
    escape("${text}" text)
    string(APPEND page "${text}\n")
  endif()
endforeach()
string(APPEND page ".SH FILES\n"
  ".TP\n.I $XDG_CONFIG_HOME/palewayfare/\nsettings.json (window, full screen, volumes, dead zone, reduced motion), "
  "input.json (key and button bindings) and gamecontrollerdb.txt (extra controller mappings); "
  "$XDG_CONFIG_HOME defaults to ~/.config.\n"
  ".TP\n.I $XDG_DATA_HOME/palewayfare/\nthe player's progress, level saves and screenshots; "
  "$XDG_DATA_HOME defaults to ~/.local/share.\n"
  ".TP\n.I share/palewayfare/\nthe game's assets, beside the installed program's bin/ folder.\n")
string(APPEND page ".SH ENVIRONMENT\n"
  ".TP\n.B LANGUAGE\\fR, \\fBLC_ALL\\fR, \\fBLC_MESSAGES\\fR, \\fBLANG\n"
  "the language of the texts, in that order of precedence, unless \\fB\\-\\-lang\\fR is given.\n")
string(APPEND page ".SH EXIT STATUS\n0 after a run, 1 when the game cannot start (missing assets or maps, "
                   "a stale replay), 2 for a usage error.\n")
file(WRITE ${OUT} "${page}")
