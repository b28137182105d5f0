#!/usr/bin/env bash
# Installs the Debian 12 packages the program, its tests and benchmarks need.
set -euo pipefail
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
PACKAGES=(
  build-essential cmake ninja-build pkg-config
  nlohmann-json3-dev libxxhash-dev libfontconfig-dev libfreetype-dev libsystemd-dev
  libimgui-dev libstb-dev libsdl2-dev libgl-dev
  libgtest-dev libbenchmark-dev
  libxlsxwriter-dev libminizip-dev libexpat1-dev zlib1g-dev
  fonts-nanum fonts-dejavu-core fonts-symbola
  xvfb xdotool x11-utils xclip imagemagick libgl1-mesa-dri libx11-dev
  zenity dbus-daemon g++-mingw-w64-x86-64-posix wine wine64
  desktop-file-utils appstream lintian man-db
  clang libclang-rt-14-dev
)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
