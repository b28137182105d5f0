#!/usr/bin/env bash
# Builds the Windows downloads into out/: the installer
# kalvo-setup-<version>-x64.msi, and kalvo-windows-x64.zip with
# kalvo.exe, kalvo-combine.exe and a short Korean read-me for those who
# want no installer. The libraries they link are cross-built from their
# Debian source packages on first use and cached outside the checkout (see
# build-libs.sh); later runs take minutes.
# Usage: scripts/windows/make-download.sh
set -euo pipefail
cd "$(dirname "$0")/../.."
scripts/install-deps.sh
JOBS=${KALVO_JOBS:-$(nproc)}
LIBS=$(bash scripts/windows/build-libs.sh "$JOBS" | tail -1)
BUILD=build-windows
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" \
    -DKALVO_BUILD_GUI=ON -DKALVO_WINDOWS_PREFIX="$LIBS"
# The installer target also leaves the stripped programs and the read-me
# in the stage folder.
cmake --build "$BUILD" -j "$JOBS" --target kalvo_installer
STAGE="$BUILD/windows-stage"
MSI=$(ls "$BUILD"/kalvo-setup-*-x64.msi)

mkdir -p out
cp "$MSI" out/
rm -f out/kalvo-windows-x64.zip
# UTF-8 names flagged as such, whatever the caller's locale.
(cd "$STAGE" && LC_ALL=C.UTF-8 cmake -E tar cf "$OLDPWD/out/kalvo-windows-x64.zip" --format=zip kalvo.exe kalvo-combine.exe 읽어보세요.txt)
echo "out/$(basename "$MSI")"
echo "out/kalvo-windows-x64.zip"
