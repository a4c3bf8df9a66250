#!/usr/bin/env bash
# Configures and builds the Release tree in build/ (executables in build/bin,
# assets in build/assets). Extra arguments go to CMake's configure step, e.g.
# tools/build.sh -DPW_BUILD_TESTS=OFF.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release "$@"
cmake --build build -j"$jobs"
