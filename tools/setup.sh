#!/usr/bin/env bash
# Installs the Debian packages Pale Wayfare needs, and only those that are
# missing. Safe to run again: with everything present it changes nothing.
# Uses sudo when not run as root.
#   tools/setup.sh          what building and playing need
#   tools/setup.sh --test   that, and what the tests need as well
set -euo pipefail

# Building and playing.
PACKAGES=(
  cmake g++ make pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev
  libbox2d-dev libjsoncpp-dev libtinyxml2-dev zlib1g-dev libzstd-dev
  libgles-dev libegl-dev
  # Mesa's software GL ES, so the game and its rendering tests run without a GPU.
  libegl-mesa0 libgl1-mesa-dri
)
# The tests: GoogleTest and Google Benchmark; a JDK for the tests of the bridge
# to the phone app's Java side (they start a Java VM); the map editor, whose
# tmxrasterizer renders every shipped map and whose own library saves maps
# again; the desktop-file and AppStream validators; Python for the art
# scripts' checks.
TEST_PACKAGES=(
  libgtest-dev libgmock-dev libbenchmark-dev
  # The capture of what a player sees (tools/capture_views.py, standard library only).
  python3
  openjdk-17-jdk-headless
  tiled desktop-file-utils appstream python3
)

case "${1:-}" in
  "") ;;
  --test) PACKAGES+=("${TEST_PACKAGES[@]}") ;;
  *) echo "setup.sh: unknown option $1 (usage: tools/setup.sh [--test])" >&2; exit 2 ;;
esac

missing=()
for pkg in "${PACKAGES[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$pkg" 2>/dev/null || true)
  [ "$status" = "installed" ] || missing+=("$pkg")
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all ${#PACKAGES[@]} packages are installed"
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then SUDO=(); else SUDO=(sudo); fi
echo "setup: installing ${missing[*]}"
"${SUDO[@]}" apt-get update -qq
"${SUDO[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
