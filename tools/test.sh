#!/usr/bin/env bash
# Sets up (the test packages included), builds and runs every test. Works with
# no display and no sound card: rendering uses SDL's offscreen driver, audio
# the dummy driver, the map editor's Qt tools the offscreen platform.
#   tools/test.sh              the Release tree (build/)
#   tools/test.sh --sanitize   then the sanitizer pass as well (tools/sanitize.sh, build-asan/)
set -euo pipefail
cd "$(dirname "$0")/.."
sanitize=0
for arg in "$@"; do
  case "$arg" in
    --sanitize) sanitize=1 ;;
    *) echo "test.sh: unknown option $arg (usage: tools/test.sh [--sanitize])" >&2; exit 2 ;;
  esac
done
tools/setup.sh --test
tools/build.sh -DPW_BUILD_TESTS=ON -DPW_BUILD_BENCH=ON -DPW_WITH_JNI=ON
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
# The map editor's tools are Qt programs: without a display they need this.
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
jobs=$(nproc 2>/dev/null || echo 2)
(cd build && ctest --output-on-failure --timeout 600 -j"$jobs")
if [ "$sanitize" -eq 1 ]; then
  tools/sanitize.sh
fi
