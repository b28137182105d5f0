#!/usr/bin/env bash
# Measures the real window under Xvfb while it runs a big combination and
# copies the results: the CPU of the window's thread, of Mesa's drawing
# threads (llvmpipe) and of the workers (every other thread) from the click
# until the worker has handed its results over, drawing's share of it, and
# for the copy its duration, outcome, the same split and the process's peak
# memory above what the results hold. Not a test: it prints numbers.
# Usage: bash measure_run.sh KALVO KALVO_LAYOUT_PROBE KALVO_WM_DELETE [GROUPS PER]
set -u
KALVO=$(realpath "$1")
PROBE=$(realpath "$2")
WM_DELETE=$(realpath "$3")
NGROUPS=${4:-6}
PER=${5:-15}
HERE=$(dirname "$(realpath "$0")")
# A screen tall enough for the whole main view with its results.
export KALVO_E2E_SCREEN=1600x1500x24
source "$HERE/e2e_lib.sh"
source "$HERE/desktop_lib.sh"
TICK=$(getconf CLK_TCK)

centre_of() {
    awk -v want="$2" '{ rest = substr($0, index($0, " ") + 1); label = substr(rest, index(rest, " ") + 1)
                        if (label == want) { print $1, $2; exit } }' "$1"
}
ticks_of() { awk '{print $14 + $15}' "$1" 2>/dev/null || echo 0; }
# Prints "total main llvmpipe other_live" CPU ticks of process $1.
cpu_split() {
    local pid=$1 main llvm=0 other=0 t
    main=$(ticks_of "/proc/$pid/task/$pid/stat")
    for task in /proc/"$pid"/task/*; do
        [ "${task##*/}" = "$pid" ] && continue
        t=$(ticks_of "$task/stat")
        if grep -q '^llvmpipe' "$task/comm" 2>/dev/null; then llvm=$((llvm + t)); else other=$((other + t)); fi
    done
    echo "$(ticks_of "/proc/$pid/stat") $main $llvm $other"
}
ms() { echo $(($1 * 1000 / TICK)); }
# "drawing (window + llvmpipe) N ms = P % of the workers' M ms" for ticks $1 $2 $3.
drawing_line() {
    echo "drawing (window thread + llvmpipe) $(ms $(($1 + $2))) ms = $((($1 + $2) * 100 / ($3 > 0 ? $3 : 1))) %" \
         "of the workers' $(ms "$3") ms"
}
now_ms() { date +%s%3N; }
rss_mb() { awk "/$2/ {print int(\$2 / 1024)}" "/proc/$1/status"; }

HOME1="$WORK/run"
write_settings "$HOME1" TXT LF "$NGROUPS" 1420
DATA="$HOME1/KalvoKeywordCombinator"
# GROUPS groups of PER two-syllable Korean keywords, one pattern of all of
# them: PER^GROUPS results (6 x 15: 11,390,625 entries of 41 bytes, 478 MB with line feeds),
# groups short enough that the run and copy buttons fit in the window.
python3 - "$DATA/session.json" "$NGROUPS" "$PER" <<'PY'
import json, sys
groups, per = int(sys.argv[2]), int(sys.argv[3])
syllable = lambda k: chr(0xAC00 + (k * 7919) % 11172)
docs = [{"name": f"그룹 {g + 1}", "text": "\n".join(syllable(g * 1000 + 2 * i) + syllable(g * 1000 + 2 * i + 1)
                                                  for i in range(per))} for g in range(groups)]
doc = {"groups": docs, "patterns": [list(range(groups))], "separator": " ", "prefix": "", "suffix": "",
       "dedup_enabled": False, "sort_enabled": False}
open(sys.argv[1], "w", encoding="utf-8").write(json.dumps(doc, ensure_ascii=False, indent=2))
PY
cp "$DATA/session.json" "$WORK/session.json"
XDG_CONFIG_HOME="$HOME1" HOME="$HOME1" "$PROBE" 1050 1420 >"$WORK/layout" || { echo "layout probe failed"; exit 1; }
read -r RUNX RUNY <<<"$(centre_of "$WORK/layout" "▶  조합 실행")"
# The copy button lies lower once the results are shown.
XDG_CONFIG_HOME="$HOME1" HOME="$HOME1" "$PROBE" 1050 1420 --run >"$WORK/layout_run" || { echo "layout probe failed"; exit 1; }
read -r COPYX COPYY <<<"$(centre_of "$WORK/layout_run" "📋 클립보드 복사")"
[ -n "${RUNX:-}" ] && [ -n "${COPYX:-}" ] || { echo "layout probe lacks the buttons"; exit 1; }

start_kalvo "$HOME1" || exit 1
sleep 2
# The window's own threads (its loop, Mesa's, SDL's): every other thread is
# a worker or a worker's helper.
ls "/proc/$KALVO_PID/task" >"$WORK/idle_tids"
workers_alive() { ls "/proc/$KALVO_PID/task" | grep -cvxF -f "$WORK/idle_tids"; }
# Waits for a worker to appear, then for every worker to end (the run's
# exists until its results are handed over).
await_workers() {
    for _ in $(seq 500); do [ "$(workers_alive)" -gt 0 ] && break; sleep 0.01; done
    until [ "$(workers_alive)" -eq 0 ]; do sleep 0.02; done
}
read -r t0 m0 l0 o0 <<<"$(cpu_split "$KALVO_PID")"
start=$(now_ms)
xdotool mousemove --window "$WINDOW" "$RUNX" "$RUNY" click 1
await_workers
end=$(now_ms)
read -r t1 m1 l1 o1 <<<"$(cpu_split "$KALVO_PID")"
main=$((m1 - m0)); llvm=$((l1 - l0)); workers=$(((t1 - t0) - main - llvm))
echo "run: $((end - start)) ms wall; CPU: window thread $(ms $main) ms, llvmpipe $(ms $llvm) ms," \
     "workers $(ms $workers) ms"
echo "run: $(drawing_line "$main" "$llvm" "$workers")"
import -window root "$WORK/run.png" 2>/dev/null && cp "$WORK/run.png" "${KALVO_SHOT_DIR:-/dev/null}/run.png" 2>/dev/null
sleep 3  # the toast of nothing, settling
echo 5 >"/proc/$KALVO_PID/clear_refs" 2>/dev/null  # restart the peak-memory count
before=$(rss_mb "$KALVO_PID" VmRSS)
read -r t0 m0 l0 o0 <<<"$(cpu_split "$KALVO_PID")"
start=$(now_ms)
xdotool mousemove --window "$WINDOW" "$COPYX" "$COPYY" click 1
# The copy is over when its worker has ended (a refused copy has none: then
# this spans its toast's first five seconds).
await_workers
end=$(now_ms)
read -r t1 m1 l1 o1 <<<"$(cpu_split "$KALVO_PID")"
import -window root "$WORK/copy.png" 2>/dev/null && cp "$WORK/copy.png" "${KALVO_SHOT_DIR:-/dev/null}/copy.png" 2>/dev/null
peak=$(rss_mb "$KALVO_PID" VmHWM)
main=$((m1 - m0)); llvm=$((l1 - l0)); workers=$(((t1 - t0) - main - llvm))
got=$(timeout 120 xclip -o -selection clipboard 2>/dev/null | wc -c)
echo "copy: $((end - start)) ms wall; window thread $(ms $main) ms, llvmpipe $(ms $llvm) ms, workers $(ms $workers) ms;" \
     "memory before $before MB, peak during the copy $peak MB (+$((peak - before)) MB); clipboard holds $got bytes"
echo "copy: $(drawing_line "$main" "$llvm" "$workers") (a refused copy has no worker: this is its toast)"
close_kalvo
finish
