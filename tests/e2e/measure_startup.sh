#!/usr/bin/env bash
# Measures the real window under Xvfb: start-up time from launch to the
# window being mapped and to the first painted frame (the app_bg colour of
# the dark palette in the window's left margin), the CPU the process used
# until then, and the CPU an idle window uses over 10 s. Start-up is
# measured without a session, with a restored session of 5 groups of 2,000
# Korean keywords (1,800 distinct syllables) and with one holding every
# Hangul syllable (11,172); the process's peak memory is printed with each.
# Not a test: it prints numbers.
# Usage: bash measure_startup.sh /path/to/kalvo /path/to/kalvo_wm_delete
set -u
KALVO=$(realpath "$1")
HELPER=$(realpath "$2")
HERE=$(dirname "$(realpath "$0")")
WORK=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$WORK/display" 2>/dev/null &
XVFB_PID=$!
trap 'kill $XVFB_PID 2>/dev/null; rm -rf "$WORK"' EXIT
for _ in $(seq 100); do [ -s "$WORK/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -1 "$WORK/display")"
TICK=$(getconf CLK_TCK)

cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

# measure LABEL HOME RUNS [idle]: starts the window RUNS times in HOME.
measure() {
    local label=$1 home=$2 runs=$3 idle=${4:-}
    for run in $(seq "$runs"); do
        t0=$(date +%s%N)
        XDG_CONFIG_HOME="$home" HOME="$home" "$KALVO" &
        pid=$!
        # xdotool's own --sync polls only twice a second: poll faster here.
        window=""
        until [ -n "$window" ]; do sleep 0.01; window=$(xdotool search --onlyvisible --name '^Kalvo ' 2>/dev/null | head -1); done
        t1=$(date +%s%N)
        until import -window "$window" -crop 1x1+4+400 txt:- 2>/dev/null | grep -qi '0F0F0F'; do sleep 0.01; done
        t2=$(date +%s%N)
        ticks=$(cpu_ticks "$pid")
        peak=$(awk '/VmHWM/ {print int($2 / 1024)}' "/proc/$pid/status")
        echo "$label run $run: mapped $(((t1 - t0) / 1000000)) ms, first frame painted $(((t2 - t0) / 1000000)) ms," \
             "process CPU by then $((ticks * 1000 / TICK)) ms, peak memory $peak MB"
        if [ -n "$idle" ] && [ "$run" = "$runs" ]; then
            sleep 2
            a=$(cpu_ticks "$pid")
            sleep 10
            b=$(cpu_ticks "$pid")
            echo "idle CPU over 10 s: $((b - a)) ticks of 1/$TICK s"
        fi
        "$HELPER" "$window"
        wait "$pid"
    done
}

mkdir -p "$WORK/empty" "$WORK/session/KalvoKeywordCombinator"
measure "no session" "$WORK/empty" 3 idle
# with_session LABEL GROUPS PER DISTINCT
with_session() {
    bash "$HERE/make_session.sh" "$2" "$3" "$4" >"$WORK/session.json"
    for run in 1 2 3; do
        # The exit hook writes the session back: start each run from the same one.
        cp "$WORK/session.json" "$WORK/session/KalvoKeywordCombinator/session.json"
        measure "$1" "$WORK/session" 1
    done
}
with_session "5 x 2,000 Korean keywords (1,800 syllables)" 5 2000 1800
with_session "every Hangul syllable (11,172)" 5 2500 11172
