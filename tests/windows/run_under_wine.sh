#!/usr/bin/env bash
# The Windows build, run: cross-builds the core library, kalvo-combine and
# their tests with MinGW-w64 and runs every test under Wine, in a Wine
# prefix of its own under the build folder. With the Windows builds of the
# libraries in their cache (scripts/windows/build-libs.sh, the test
# command's "Windows libraries" stage) the window, its headless UI tests,
# the installer and XLSX are built and run too; the log says in one line
# which.
# Everything ends within BUDGET seconds (default 840, below the test's
# CTest timeout), and no Wine process outlives the script: the Wine server
# is ended on every exit, and should the script itself be killed, it ends
# on its own shortly after its last program.
# Exits 77 (skipped) only when the cross compiler or Wine cannot be had.
# KALVO_REFERENCE_COMBINE may name the Linux kalvo-combine, whose output
# the installed Windows one must match.
# Usage: bash run_under_wine.sh SOURCE_DIR BUILD_DIR [BUDGET]
set -euo pipefail
SRC=$(realpath "$1")
BUILD=$(realpath -m "$2")
BUDGET=${3:-840}
deadline=$((SECONDS + BUDGET))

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
# to download. The prefix must exist before the build: the tests run
# kalvo-combine.exe and the installer check runs msiexec in it.
export WINEPREFIX="$BUILD/wine-prefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
mkdir -p "$WINEPREFIX"

# The Wine server and the services wineboot starts outlive the programs
# that started them: started here, away from CTest's pipes, so no test
# start leaves one holding a pipe open. Ended on every way out; a signal
# (CTest's timeout, Ctrl+C) goes through the same exit.
stop_wine() {
    timeout 20 wineserver -k >/dev/null 2>&1 || true
    timeout 20 wineserver -w >/dev/null 2>&1 || true
}
trap stop_wine EXIT
trap 'echo "stopped by a signal"; exit 143' TERM INT HUP

# Runs a command with what is left of the budget; its whole process group
# is ended when the time is up (timeout's status, 124).
left() { echo $((deadline - SECONDS)); }
within_budget() {
    local seconds
    seconds=$(left)
    if [ "$seconds" -le 0 ]; then
        echo "out of time before: $*"
        return 124
    fi
    timeout --kill-after=10 "$seconds" "$@"
}

started=$SECONDS
# Should this script be killed outright, the server ends this many seconds
# after the last Wine program, taking wineboot's services with it.
wineserver -p 30 </dev/null >/dev/null 2>&1
within_budget wineboot -i </dev/null >/dev/null 2>&1
echo "Wine prefix ready in $((SECONDS - started)) s"

LAUNCHER=()
if command -v ccache >/dev/null; then
    LAUNCHER=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    # The test programs use a precompiled header, which ccache caches only so.
    export CCACHE_SLOPPINESS=${CCACHE_SLOPPINESS:+$CCACHE_SLOPPINESS,}pch_defines,time_macros,include_file_mtime,include_file_ctime
fi
TARGETS=(kalvo-combine kalvo_core_tests)
GUI=(-DKALVO_BUILD_GUI=OFF -DKALVO_WINDOWS_PREFIX=)
PREFIX=""
LIBS=$(bash "$SRC/scripts/windows/libs-folder.sh" 2>/dev/null || true)
if [ -n "$LIBS" ] && [ -f "$LIBS/.complete" ]; then
    PREFIX=$LIBS
    GUI=(-DKALVO_BUILD_GUI=ON "-DKALVO_WINDOWS_PREFIX=$PREFIX")
    TARGETS+=(kalvo kalvo_ui_tests kalvo_installer)
    echo "Windows window, UI tests, installer and XLSX: built and run under Wine (libraries from $LIBS)"
else
    echo "Windows window, UI tests, installer and XLSX: NOT built or run, no Windows build of the libraries" \
        "in ${LIBS:-the library cache} (scripts/windows/build-libs.sh makes it, about 100 CPU seconds)"
fi

# Libraries found in another cache folder (another recipe or versions), or
# before the cache was there, are forgotten, so nothing is linked from a
# folder that is gone.
previous=$(sed -n 's/^KALVO_WINDOWS_PREFIX:[A-Z]*=//p' "$BUILD/CMakeCache.txt" 2>/dev/null || true)
[ "$previous" = "$PREFIX" ] || [ ! -f "$BUILD/CMakeCache.txt" ] || rm -f "$BUILD/CMakeCache.txt"

started=$SECONDS
# The stage checks what the programs do, not how fast: -O1 builds in
# about two thirds of the CPU time of the release flags (-O3).
within_budget cmake -S "$SRC" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    "-DCMAKE_C_FLAGS_RELEASE=-O1 -DNDEBUG" "-DCMAKE_CXX_FLAGS_RELEASE=-O1 -DNDEBUG" \
    -DCMAKE_TOOLCHAIN_FILE="$SRC/cmake/mingw-w64-x86_64.cmake" "${LAUNCHER[@]}" "${GUI[@]}" \
    "-DKALVO_REFERENCE_COMBINE=${KALVO_REFERENCE_COMBINE:-}" >/dev/null
# Only what the tests run: nothing else is built.
within_budget cmake --build "$BUILD" -j "$(nproc)" --target "${TARGETS[@]}" </dev/null
echo "Windows build took $((SECONDS - started)) s"

started=$SECONDS
status=0
# One test at a time: on Windows the data folder is the user's known
# folder, which the tests cannot move per process as XDG_CONFIG_HOME moves
# it on Linux, so tests saving settings there would race each other.
within_budget ctest --test-dir "$BUILD" --timeout 600 --output-on-failure </dev/null || status=$?
echo "Windows tests under Wine took $((SECONDS - started)) s"
[ "$status" -ne 124 ] || echo "the Windows stage ran out of its ${BUDGET} s"
exit "$status"
