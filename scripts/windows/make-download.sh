#!/usr/bin/env bash
# Builds the Windows download: kalvo.exe, kalvo-combine.exe and a short
# Korean read-me in one zip (out/kalvo-windows-x64.zip). SDL2, FreeType and
# ImGui are cross-built from their Debian source packages on first use and
# cached outside the checkout (see build-libs.sh); later runs take minutes.
# Usage: scripts/windows/make-zip.sh
set -euo pipefail
cd "$(dirname "$0")/../.."
scripts/install-deps.sh
JOBS=${KALVO_JOBS:-$(nproc)}
LIBS=$(bash scripts/windows/build-libs.sh "$JOBS" | tail -1)
BUILD=build-windows
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" \
    -DKALVO_BUILD_GUI=ON -DKALVO_WINDOWS_PREFIX="$LIBS"
cmake --build "$BUILD" -j "$JOBS" --target kalvo kalvo-combine

STAGE=$(mktemp -d)
trap 'rm -rf "$STAGE"' EXIT
cp "$BUILD/kalvo.exe" "$BUILD/kalvo-combine.exe" "$STAGE/"
x86_64-w64-mingw32-strip "$STAGE"/*.exe
# Notepad reads UTF-8 reliably with a byte order mark and CR LF lines.
{ printf '\xef\xbb\xbf'; sed 's/$/\r/' scripts/windows/readme_ko.txt; } > "$STAGE/읽어보세요.txt"
mkdir -p out
rm -f out/kalvo-windows-x64.zip
# UTF-8 names flagged as such, whatever the caller's locale.
(cd "$STAGE" && LC_ALL=C.UTF-8 cmake -E tar cf "$OLDPWD/out/kalvo-windows-x64.zip" --format=zip kalvo.exe kalvo-combine.exe 읽어보세요.txt)
echo "out/kalvo-windows-x64.zip"
