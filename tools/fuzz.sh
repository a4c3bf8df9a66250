#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (build-fuzz/) and runs each for the
# given number of seconds (default 60), starting from its seed corpus under
# tests/fuzz/corpus/. Crashing inputs are left in build-fuzz/findings/<target>/.
#   tools/fuzz.sh [seconds] [target...]      e.g. tools/fuzz.sh 600 tmx layout
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
shift || true
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=Debug -DPW_FUZZ=ON -DPW_BUILD_BENCH=OFF >/dev/null
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for src in tests/fuzz/Fuzz*.cpp; do
    name=$(basename "$src" .cpp); name=${name#Fuzz}; targets+=("${name,,}")
  done
fi
status=0
for t in "${targets[@]}"; do
  cmake --build build-fuzz -j"$(nproc)" --target "fuzz_$t"
  work="build-fuzz/corpus/$t"; findings="build-fuzz/findings/$t"
  mkdir -p "$work" "$findings"
  seeds="tests/fuzz/corpus/$t"; [ -d "$seeds" ] || seeds=""
  echo "fuzz: $t for ${seconds}s"
  if ! "build-fuzz/bin/fuzz_$t" -max_total_time="$seconds" -artifact_prefix="$findings/" "$work" $seeds; then
    echo "fuzz: $t found a crash; see $findings" >&2
    status=1
  fi
done
exit $status
