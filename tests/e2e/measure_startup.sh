#!/usr/bin/env bash
# Measures the real window under Xvfb: start-up time from launch to the
# window being mapped and to the first painted frame (the app_bg colour of
# the dark palette in the window's centre), and the CPU an idle window uses
# over 10 s. Not a test: it prints numbers.
# Usage: bash measure_startup.sh /path/to/kalvo /path/to/kalvo_wm_delete
set -u
KALVO=$(realpath "$1")
HELPER=$(realpath "$2")
WORK=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$WORK/display" 2>/dev/null &
XVFB_PID=$!
trap 'kill $XVFB_PID 2>/dev/null; rm -rf "$WORK"' EXIT
for _ in $(seq 100); do [ -s "$WORK/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -1 "$WORK/display")"
for run in 1 2 3; do
    t0=$(date +%s%N)
    XDG_CONFIG_HOME="$WORK" HOME="$WORK" "$KALVO" &
    pid=$!
    window=$(xdotool search --sync --onlyvisible --name '^Kalvo ' | head -1)
    t1=$(date +%s%N)
    until import -window root -crop 1x1+640+512 txt:- 2>/dev/null | grep -qi '0F0F0F'; do :; done
    t2=$(date +%s%N)
    echo "run $run: mapped $(((t1 - t0) / 1000000)) ms, first frame painted $(((t2 - t0) / 1000000)) ms"
    if [ "$run" = 3 ]; then
        sleep 2
        a=$(awk '{print $14 + $15}' /proc/$pid/stat)
        sleep 10
        b=$(awk '{print $14 + $15}' /proc/$pid/stat)
        echo "idle CPU over 10 s: $((b - a)) ticks of 1/$(getconf CLK_TCK) s"
    fi
    "$HELPER" "$window"
    wait "$pid"
done
