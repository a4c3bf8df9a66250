#!/usr/bin/env bash
# Sets up, builds and runs every test. Works with no display and no sound card:
# rendering uses SDL's offscreen driver, audio the dummy driver.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
tools/build.sh
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
jobs=$(nproc 2>/dev/null || echo 2)
cd build
ctest --output-on-failure --timeout 600 -j"$jobs"
