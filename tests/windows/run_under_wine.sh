#!/usr/bin/env bash
# The Windows build, run: cross-builds the core library, kalvo-combine and
# their tests with MinGW-w64 and runs every test under Wine, in a Wine
# prefix of its own under the build folder. With the Windows builds of
# SDL2, FreeType and ImGui in their cache (scripts/windows/build-libs.sh)
# the window and its headless UI tests are built and run too.
# Exits 77 (skipped) only when the cross compiler or Wine cannot be had.
# Usage: bash run_under_wine.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
SRC=$(realpath "$1")
BUILD=$(realpath -m "$2")

have_tools() {
    command -v x86_64-w64-mingw32-g++-posix >/dev/null && command -v wine >/dev/null &&
        command -v wineserver >/dev/null
}
if ! have_tools; then
    SUDO=""
    [ "$(id -u)" -eq 0 ] || SUDO="sudo -n"
    export DEBIAN_FRONTEND=noninteractive
    { $SUDO apt-get update -qq && $SUDO apt-get install -y -qq --no-install-recommends \
        g++-mingw-w64-x86-64-posix wine wine64; } >/dev/null 2>&1 || true
fi
have_tools || { echo "MinGW-w64 or Wine cannot be installed: skipped"; exit 77; }

# Headless, quiet, and without the .NET and HTML engines Wine would offer
# to download. The prefix must exist before the build: test discovery runs
# the test programs.
export WINEPREFIX="$BUILD/wine-prefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
mkdir -p "$WINEPREFIX"

# The Wine server and the services wineboot starts outlive the programs
# that started them: started here, away from CTest's pipes, so no test
# start leaves one holding a pipe open; all ended on exit.
stop_wine() { wineserver -k >/dev/null 2>&1 || true; }
trap stop_wine EXIT
started=$SECONDS
wineserver -p </dev/null >/dev/null 2>&1
wineboot -i </dev/null >/dev/null 2>&1
echo "Wine prefix ready in $((SECONDS - started)) s"

LAUNCHER=()
if command -v ccache >/dev/null; then
    LAUNCHER=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
GUI=(-DKALVO_BUILD_GUI=OFF)
LIBS=$(bash "$SRC/scripts/windows/libs-folder.sh" 2>/dev/null || true)
if [ -n "$LIBS" ] && [ -f "$LIBS/.complete" ]; then
    GUI=(-DKALVO_BUILD_GUI=ON "-DKALVO_WINDOWS_PREFIX=$LIBS")
    echo "Windows libraries found in $LIBS: the window is built and tested too"
fi

started=$SECONDS
cmake -S "$SRC" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$SRC/cmake/mingw-w64-x86_64.cmake" "${LAUNCHER[@]}" "${GUI[@]}" >/dev/null
cmake --build "$BUILD" -j "$(nproc)" </dev/null
echo "Windows build took $((SECONDS - started)) s"

started=$SECONDS
status=0
# One test at a time: on Windows the data folder is the user's known
# folder, which the tests cannot move per process as XDG_CONFIG_HOME moves
# it on Linux, so tests saving settings there would race each other.
ctest --test-dir "$BUILD" --timeout 120 --output-on-failure </dev/null || status=$?
echo "Windows tests under Wine took $((SECONDS - started)) s"
exit "$status"
