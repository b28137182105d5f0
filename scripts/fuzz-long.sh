#!/usr/bin/env bash
# Runs every fuzz harness for long, one after the other (at the lowest CPU
# priority), from its seeds and what earlier runs found. Builds the
# sanitized clang tree build-fuzz/ first. Any finding stops the script with
# the crashing input saved as build-fuzz/crash-* (libFuzzer's report above it).
# Usage: scripts/fuzz-long.sh [EXECUTIONS_PER_HARNESS [MAX_SECONDS_PER_HARNESS]]
#        (defaults: 10000000 executions, no time limit)
set -euo pipefail
cd "$(dirname "$0")/.."
RUNS=${1:-10000000}
SECONDS_LIMIT=${2:-0}
scripts/install-deps.sh
cmake -S . -B build-fuzz -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKALVO_FUZZ=ON -DKALVO_BUILD_GUI=OFF -DKALVO_BUILD_BENCH=OFF
cmake --build build-fuzz -j "${KALVO_JOBS:-$(nproc)}"
for name in settings_reader workspace_reader round_trip engine result_writer xlsx_reader csv_reader; do
    seeds=tests/fuzz/corpus/$name
    dict=tests/fuzz/$name.dict
    [ -f "$dict" ] || dict=tests/fuzz/json.dict
    work=build-fuzz/tests/fuzz/corpus/$name
    mkdir -p "$work"
    echo "== fuzz_$name: $RUNS executions"
    start=$(date +%s)
    status=0
    (cd build-fuzz && nice -n 19 "tests/fuzz/fuzz_$name" -runs="$RUNS" -max_total_time="$SECONDS_LIMIT" \
        -max_len=4096 -rss_limit_mb=2048 -print_final_stats=1 -dict="../$dict" "../$work" "../$seeds") \
        >"build-fuzz/fuzz_$name.log" 2>&1 || status=$?
    grep -E '^#[0-9]+ +DONE|stat::number_of_executed_units|stat::peak_rss_mb|ERROR|SUMMARY|check failed' \
        "build-fuzz/fuzz_$name.log" || true
    echo "== fuzz_$name: exit $status after $(( $(date +%s) - start )) s (full log: build-fuzz/fuzz_$name.log)"
    [ "$status" -eq 0 ] || exit "$status"
done
