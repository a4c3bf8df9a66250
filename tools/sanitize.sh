#!/usr/bin/env bash
# The sanitizer pass: builds build-asan/ with AddressSanitizer and
# UndefinedBehaviorSanitizer (-O1, no benchmarks) and runs the unit tests and
# the whole-program tests in it. Any report (memory error, undefined
# behaviour, leak) fails the test that hit it, and so the pass.
#   tools/sanitize.sh [ctest arguments...]      e.g. tools/sanitize.sh -R 'cli\.'
#   tools/sanitize.sh --soak [pwsoak arguments] the soak instead, e.g. --seed 3 --frames 20000
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
tools/setup.sh --test
jobs=$(nproc 2>/dev/null || echo 2)
# -O1 with line tables: reports name file and line, and the tree builds in
# about half the time of -O2 -g.
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1" \
      -DPW_SANITIZE=ON -DPW_BUILD_BENCH=OFF >/dev/null
soak=0
if [ "${1:-}" = "--soak" ]; then
  soak=1
  shift
  cmake --build build-asan -j"$jobs" --target pwsoak
else
  cmake --build build-asan -j"$jobs"
fi

export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:strict_string_checks=1:check_initialization_order=1:detect_stack_use_after_return=1:verify_asan_link_order=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:suppressions=$root/tests/sanitizers/ubsan.supp"
export LSAN_OPTIONS="suppressions=$root/tests/sanitizers/lsan.supp:print_suppressions=0"
# Mesa unloads its software renderer when the GL context goes; its memory,
# kept on purpose until exit, would then be reported from an unknown module
# that no suppression can name. Loaded up front, the libraries stay mapped.
preload=()
for lib in libEGL_mesa.so.0 /usr/lib/x86_64-linux-gnu/dri/swrast_dri.so; do
  if [ -e "$lib" ] || ldconfig -p 2>/dev/null | grep -q "$lib"; then preload+=("$lib"); fi
done
if [ ${#preload[@]} -gt 0 ]; then
  export LD_PRELOAD="$(IFS=:; echo "${preload[*]}")${LD_PRELOAD:+:$LD_PRELOAD}"
fi

if [ "$soak" -eq 1 ]; then
  exec build-asan/bin/pwsoak "$@"
fi
cd build-asan
ctest --output-on-failure --timeout 900 -j"$jobs" "$@"
