#!/usr/bin/env bash
# Installs the Debian 12 packages the program, its tests and benchmarks need.
# Usage: scripts/install-deps.sh [app]
#   (no argument)  everything: the build, the window's desktop helpers, the
#                  end-to-end, package, Windows (MinGW-w64, Wine) and clang stages
#   app            only what building and running kalvo and kalvo-combine
#                  needs (what scripts/run-app.sh uses)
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
  zenity dbus-daemon g++-mingw-w64-x86-64-posix wine wine64 msitools wixl
  desktop-file-utils appstream lintian man-db
  clang libclang-rt-14-dev
)
# Needed only by the test stages, never to build or run the program. The
# configure step still looks for GoogleTest and Google Benchmark (small),
# so those stay in the program's set.
TEST_ONLY=(
  xvfb xdotool x11-utils imagemagick dbus-daemon g++-mingw-w64-x86-64-posix wine wine64
  desktop-file-utils appstream lintian man-db clang libclang-rt-14-dev
)
case "${1:-}" in
  "") ;;
  app)
    wanted=()
    for p in "${PACKAGES[@]}"; do
      [[ " ${TEST_ONLY[*]} " == *" $p "* ]] || wanted+=("$p")
    done
    PACKAGES=("${wanted[@]}")
    ;;
  *) echo "usage: scripts/install-deps.sh [app]" >&2; exit 2 ;;
esac
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
