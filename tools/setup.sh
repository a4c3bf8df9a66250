#!/usr/bin/env bash
# Installs the Debian packages Pale Wayfare needs to build, play and test, and
# only those that are missing. Safe to run again: with everything present it
# changes nothing. Uses sudo when not run as root.
set -euo pipefail

PACKAGES=(
  cmake g++ make pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev
  libbox2d-dev libjsoncpp-dev libtinyxml2-dev zlib1g-dev
  libgles-dev libegl-dev
  # Mesa's software GL ES, so rendering tests run without a display or GPU.
  libegl-mesa0 libgl1-mesa-dri
  libgtest-dev libgmock-dev libbenchmark-dev
  # The capture of what a player sees (tools/capture_views.py, standard library only).
  python3
  openjdk-17-jdk-headless
)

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
