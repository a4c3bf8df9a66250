#!/usr/bin/env bash
# Sets up, builds and runs every test. Works with no display and no sound card:
# rendering uses SDL's offscreen driver, audio the dummy driver.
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
tools/setup.sh
tools/build.sh
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
jobs=$(nproc 2>/dev/null || echo 2)
(cd build && ctest --output-on-failure --timeout 600 -j"$jobs")
if [ "$sanitize" -eq 1 ]; then
  tools/sanitize.sh
fi
