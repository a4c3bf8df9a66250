# Every usage error exits 2 with exactly one line on standard error that names
# the option; --help and --version exit 0.
# Run as: cmake -DGAME=path/to/palewayfare -P CheckUsageErrors.cmake
# Each case: the arguments separated by spaces, "=>", the text the message must hold.
set(cases
  "--no-such-option => --no-such-option"
  "--frames => --frames"
  "--frames 0 => --frames"
  "--frames -5 => --frames"
  "--frames 12x => --frames"
  "--lang english => --lang"
  "--assets => --assets"
  "--assets /no/such/dir/at/all => --assets"
  "--headless --bogus => --bogus"
  "--level 1_1 => --level"
  "--dump-state => --dump-state"
  "--replay => --replay"
  "--record => --record"
  "--recover => --recover"
  "--result => --result"
  "--window => --window"
  "--window 12x => --window"
  "--window 640x10 => --window"
  "--config-dir => --config-dir")
foreach(case IN LISTS cases)
  string(FIND "${case}" " => " arrow)
  string(SUBSTRING "${case}" 0 ${arrow} argtext)
  math(EXPR after "${arrow} + 4")
  string(SUBSTRING "${case}" ${after} -1 expected)
  separate_arguments(parts UNIX_COMMAND "${argtext}")
  if(NOT parts)
    message(FATAL_ERROR "bad case: ${case}")
  endif()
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
