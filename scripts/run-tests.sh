#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine (packages), configures, builds every
# target and runs every test stage: the quick tests (ctest -L quick), each
# benchmark once briefly, the end-to-end tests of the real window under
# Xvfb, the Windows build under Wine, the clang build with the fuzz
# harnesses and, last, the Debian package check (which leaves the package
# installed). KALVO_SKIP_STAGES=windows,fuzz (stage keys: packages, build,
# quick, bench, e2e, winlibs, windows, fuzz, package) skips stages by hand.
# Each stage reports its own outcome; a stage that depends on a failed one
# is skipped, the others still run. The summary at the end lists every stage
# with pass, fail or skipped and its time; the exit status is non-zero when
# any stage failed.
set -uo pipefail
cd "$(dirname "$0")/.."
JOBS=${KALVO_JOBS:-$(nproc)}

STAGE_NAMES=()
STAGE_RESULTS=()
STAGE_SECONDS=()
declare -A RESULT_OF

# stage KEY NAME NEEDS COMMAND...: runs COMMAND as stage NAME unless the
# stage keyed NEEDS (or "-" for none) did not pass, or KEY is listed in
# KALVO_SKIP_STAGES (comma-separated keys). Status 77 means skipped.
stage() {
    local key=$1 name=$2 needs=$3 result start seconds
    shift 3
    start=$(date +%s)
    if [[ ",${KALVO_SKIP_STAGES:-}," == *",$key,"* ]]; then
        result=skipped
        echo "=== stage '$name': skipped (KALVO_SKIP_STAGES)"
    elif [ "$needs" != "-" ] && [ "${RESULT_OF[$needs]:-}" != pass ]; then
        result=skipped
        echo "=== stage '$name': skipped ('$needs' did not pass)"
    else
        echo "=== stage '$name'"
        "$@"
        case $? in
            0) result=pass ;;
            77) result=skipped ;;
            *) result=fail ;;
        esac
        echo "=== stage '$name': $result"
    fi
    seconds=$(($(date +%s) - start))
    STAGE_NAMES+=("$name")
    STAGE_RESULTS+=("$result")
    STAGE_SECONDS+=("$seconds")
    RESULT_OF[$key]=$result
}

build() {
    cmake -S . -B build -G Ninja -DKALVO_BUILD_GUI=ON -DKALVO_BUILD_BENCH=ON &&
        cmake --build build -j "$JOBS"
}
# ctest in build/ with the given selection; status 77 when every selected
# test was skipped (the Windows stage without MinGW-w64 or Wine).
ctest_stage() {
    local log status
    log=$(mktemp)
    (cd build && ctest --output-on-failure "$@") 2>&1 | tee "$log"
    status=${PIPESTATUS[0]}
    if [ "$status" -eq 0 ] && grep -q 'tests passed' "$log" && ! grep -q 'Passed' "$log" &&
        grep -q 'Skipped' "$log"; then
        status=77
    fi
    rm -f "$log"
    return "$status"
}
# The Windows builds of the window's and the spreadsheet libraries, built
# once from Debian's source packages into their cache (about 100 CPU
# seconds), so the Windows stage builds and runs the window, its UI tests
# and the installer on a fresh machine too. Skipped, in one line, when the
# cross compiler is missing or the sources cannot be fetched; the log of
# a failed build is shown.
windows_libs() {
    local log status
    if ! command -v x86_64-w64-mingw32-g++-posix >/dev/null; then
        echo "no MinGW-w64 cross compiler: the Windows libraries are not built"
        return 77
    fi
    log=$(mktemp)
    timeout --kill-after=10 900 bash scripts/windows/build-libs.sh "$JOBS" >"$log" 2>&1
    status=$?
    case $status in
        0) echo "Windows libraries ready in $(tail -1 "$log")" ;;
        77) tail -1 "$log" ;;
        124) echo "the Windows libraries did not build within 900 s"; tail -20 "$log" ;;
        *) tail -40 "$log" ;;
    esac
    rm -f "$log"
    return "$status"
}
# clang with AddressSanitizer and UndefinedBehaviorSanitizer: the core
# library, the command-line tool, the core tests and the fuzz harnesses.
# The build keeps the code compiling with clang; the harnesses run briefly.
fuzz() {
    cmake -S . -B build-fuzz -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKALVO_FUZZ=ON -DKALVO_BUILD_GUI=OFF -DKALVO_BUILD_BENCH=OFF &&
        cmake --build build-fuzz -j "$JOBS" &&
        (cd build-fuzz && ctest --output-on-failure -R '^fuzz\.')
}

# A failed package set-up may still leave enough installed to build.
stage packages "packages" - scripts/install-deps.sh
stage build "build" - build
stage quick "quick tests" build ctest_stage -LE 'e2e|windows|bench'
stage bench "benchmarks, once each" build ctest_stage -L bench
stage e2e "end-to-end tests" build ctest_stage -L e2e
stage winlibs "Windows libraries" - windows_libs
stage windows "Windows under Wine" build ctest_stage -L windows
stage fuzz "clang and fuzz" - fuzz
# Last: the Debian package (lintian, apt-get install, the installed
# programs), which stays installed.
stage package "package check" build scripts/check-package.sh build

echo
echo "=== summary"
failed=0
passed=0
for i in "${!STAGE_NAMES[@]}"; do
    printf '  %-24s %-8s %5d s\n' "${STAGE_NAMES[$i]}" "${STAGE_RESULTS[$i]}" "${STAGE_SECONDS[$i]}"
    case ${STAGE_RESULTS[$i]} in
        pass) passed=$((passed + 1)) ;;
        fail) failed=$((failed + 1)) ;;
    esac
done
echo "run-tests: stages: $passed pass, $failed fail, $((${#STAGE_NAMES[@]} - passed - failed)) skipped"
[ "$failed" -eq 0 ]
