#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine (packages), configures, builds every
# target and runs every test stage: the quick tests (ctest -L quick), each
# benchmark once briefly, the end-to-end tests of the real window under
# Xvfb, the Windows build under Wine, the Debian package check (which leaves
# the package installed) and the clang build with the fuzz harnesses.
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

# stage NAME NEEDS COMMAND...: runs COMMAND as stage NAME unless the stage
# named NEEDS (or "-" for none) did not pass. Status 77 means skipped.
stage() {
    local name=$1 needs=$2 result start seconds
    shift 2
    start=$(date +%s)
    if [ "$needs" != "-" ] && [ "${RESULT_OF[$needs]:-}" != pass ]; then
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
    RESULT_OF[$name]=$result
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
stage "packages" - scripts/install-deps.sh
stage "build" - build
stage "quick tests" build ctest_stage -LE 'e2e|windows|bench'
stage "benchmarks, once each" build ctest_stage -L bench
stage "end-to-end tests" build ctest_stage -L e2e
stage "Windows under Wine" build ctest_stage -L windows
# The Debian package: lintian, apt-get install, the installed programs.
stage "package check" build scripts/check-package.sh build
stage "clang and fuzz" - fuzz

echo
echo "=== summary"
failed=0
for i in "${!STAGE_NAMES[@]}"; do
    printf '  %-24s %-8s %5d s\n' "${STAGE_NAMES[$i]}" "${STAGE_RESULTS[$i]}" "${STAGE_SECONDS[$i]}"
    [ "${STAGE_RESULTS[$i]}" = pass ] || failed=$((failed + 1))
done
if [ "$failed" -gt 0 ]; then
    echo "run-tests: $failed of ${#STAGE_NAMES[@]} stages did not pass"
    exit 1
fi
echo "run-tests: all ${#STAGE_NAMES[@]} stages passed"
