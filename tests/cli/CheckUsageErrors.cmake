# Every usage error exits 2 with exactly one line on standard error that names
# the option; --help and --version exit 0.
# Run as: cmake -DGAME=path/to/palewayfare -P CheckUsageErrors.cmake
set(cases
  "--no-such-option|--no-such-option"
  "--frames|--frames"
  "--frames;0|--frames"
  "--frames;-5|--frames"
  "--frames;12x|--frames"
  "--lang;english|--lang"
  "--assets|--assets"
  "--assets;/no/such/dir/at/all|--assets"
  "--headless;--bogus|--bogus")
foreach(case ${cases})
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts -1 expected)
  list(REMOVE_AT parts -1)
  execute_process(COMMAND ${GAME} ${parts} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 2)
    message(FATAL_ERROR "'${parts}': exit ${rc}, expected 2")
  endif()
  string(STRIP "${err}" err_stripped)
  string(FIND "${err_stripped}" "\n" newline)
  if(NOT newline EQUAL -1 OR err_stripped STREQUAL "")
    message(FATAL_ERROR "'${parts}': expected one line on stderr, got:\n${err}")
  endif()
  string(FIND "${err_stripped}" "${expected}" named)
  if(named EQUAL -1)
    message(FATAL_ERROR "'${parts}': the message does not name ${expected}: ${err_stripped}")
  endif()
endforeach()

foreach(flag --help --version)
  execute_process(COMMAND ${GAME} ${flag} RESULT_VARIABLE rc OUTPUT_VARIABLE out)
  if(NOT rc EQUAL 0 OR out STREQUAL "")
    message(FATAL_ERROR "${flag}: exit ${rc}, output '${out}'")
  endif()
endforeach()
