#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (build-fuzz/) and runs each for the
# given number of seconds (default 60), starting from its seed corpus under
# tests/fuzz/corpus/ and the corpus earlier runs grew in build-fuzz/corpus/.
# With --jobs N, N targets run at once. Crashing inputs are left in
# build-fuzz/findings/<target>/ and each run's output in build-fuzz/logs/.
#   tools/fuzz.sh [seconds] [--jobs N] [target...]   e.g. tools/fuzz.sh 600 --jobs 8
#                                                      or tools/fuzz.sh 60 tmx layout
# Ends with a table: how long each target ran, how many inputs it tried, and
# what it found. The exit status is 1 when any target found something.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=60
jobs=1
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --jobs) jobs="${2:?--jobs needs a number}"; shift 2 ;;
    --jobs=*) jobs="${1#--jobs=}"; shift ;;
    -h|--help) sed -n '2,10p' "$0"; exit 0 ;;
    *[!0-9]*) targets+=("$1"); shift ;;
    *) seconds="$1"; shift ;;
  esac
done
case "$jobs" in ''|*[!0-9]*|0) echo "fuzz: --jobs wants a positive number" >&2; exit 2 ;; esac

CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=Debug -DPW_FUZZ=ON -DPW_BUILD_BENCH=OFF >/dev/null
if [ ${#targets[@]} -eq 0 ]; then
  for src in tests/fuzz/Fuzz*.cpp; do
    name=$(basename "$src" .cpp); name=${name#Fuzz}; targets+=("${name,,}")
  done
fi
build=()
for t in "${targets[@]}"; do build+=(--target "fuzz_$t"); done
cmake --build build-fuzz -j"$(nproc)" "${build[@]}"
mkdir -p build-fuzz/logs
# Undefined behaviour stops the run like a crash instead of scrolling past.
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"

# One target: its own work corpus, findings folder and log; a summary line
# "<target> <seconds run> <executions> <findings> <exit>" in logs/<t>.summary.
run_one() {
  local t="$1" work="build-fuzz/corpus/$1" findings="build-fuzz/findings/$1" log="build-fuzz/logs/$1.log"
  local seeds="tests/fuzz/corpus/$t" start end rc=0 runs found
  mkdir -p "$work" "$findings"
  [ -d "$seeds" ] || seeds=""
  start=$(date +%s)
  # -timeout catches hangs: no single input may take this long.
  "build-fuzz/bin/fuzz_$t" -max_total_time="$seconds" -timeout=30 -print_final_stats=1 \
    -artifact_prefix="$findings/" "$work" $seeds >"$log" 2>&1 || rc=$?
  end=$(date +%s)
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  [ -n "$runs" ] || runs=$(sed -n 's/^Done \([0-9]*\) runs.*/\1/p' "$log" | tail -1)
  found=$(find "$findings" -type f \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' -o -name 'oom-*' \
    -o -name 'slow-unit-*' \) -newer "$log.start" 2>/dev/null | wc -l)
  echo "$t $((end - start)) ${runs:-?} $found $rc" >"build-fuzz/logs/$t.summary"
}

echo "fuzz: ${#targets[@]} target(s), ${seconds}s each, $jobs at a time"
running=0
for t in "${targets[@]}"; do
  rm -f "build-fuzz/logs/$t.summary"
  touch "build-fuzz/logs/$t.log.start"
  echo "fuzz: $t started"
  run_one "$t" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n || true
    running=$((running - 1))
  fi
done
wait || true

status=0
printf '\n%-16s %8s %12s  %s\n' target seconds executions result
for t in "${targets[@]}"; do
  read -r _ took runs found rc <"build-fuzz/logs/$t.summary" || { took="?"; runs="?"; found=1; rc="?"; }
  if [ "$found" = 0 ] && [ "$rc" = 0 ]; then
    result="nothing found"
  else
    result="FOUND $found input(s) (exit $rc): build-fuzz/findings/$t, build-fuzz/logs/$t.log"
    status=1
  fi
  printf '%-16s %8s %12s  %s\n' "$t" "$took" "$runs" "$result"
done
exit $status
