#!/usr/bin/env bash
# Sets up, builds and starts the game: only what playing needs (the game and
# its level tools; no tests, benchmarks or JDK). Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
tools/build.sh -DPW_BUILD_TESTS=OFF -DPW_BUILD_BENCH=OFF -DPW_WITH_JNI=OFF
exec build/bin/palewayfare "$@"
