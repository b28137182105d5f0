#!/usr/bin/env bash
# Measures the real window under Xvfb with three huge restored sessions: a
# million groups, a million patterns, and about 498 MB of keywords in three
# groups. For each: wall time and the window thread's CPU from launch to
# the first painted frame, the process's peak memory beside the file's
# size, and the window thread's CPU per frame while a toast counts down
# (every frame redraws; the GL threads of a software renderer are not
# counted). The files are generated on first use into the cache folder.
# Not a test: it prints numbers.
# Usage: bash measure_huge_workspaces.sh /path/to/kalvo /path/to/kalvo_wm_delete [cache folder [kinds...]]
# (kinds: groups, patterns, keywords; all three by default; "sample", the
# shipped sample workspace, gives the window's own memory and frame cost)
set -u
KALVO=$(realpath "$1")
HELPER=$(realpath "$2")
CACHE=${3:-/tmp/kalvo-huge-workspaces}
shift $(($# < 3 ? $# : 3))
KINDS=${*:-groups patterns keywords}
HERE=$(dirname "$(realpath "$0")")
WORK=$(mktemp -d)
# shellcheck source=/dev/null
. "$HERE/../tests/e2e/start_xvfb.sh"
XVFB_PID=
trap 'kill $XVFB_PID 2>/dev/null; rm -rf "$WORK"' EXIT
start_xvfb "$WORK"
TICK=$(getconf CLK_TCK)

mkdir -p "$CACHE"
for kind in $KINDS; do
    [ "$kind" = sample ] && continue
    [ -s "$CACHE/$kind.json" ] || python3 "$HERE/make_huge_workspace.py" "$kind" "$CACHE/$kind.json"
done

# CPU of the window's own thread (its id is the process id), in ms.
thread_cpu_ms() { awk -v t="$TICK" '{print int(($14 + $15) * 1000 / t)}' "/proc/$1/task/$1/stat"; }

measure() {
    local label=$1 file=$2
    local home="$WORK/home"
    rm -rf "$home"
    mkdir -p "$home/KalvoKeywordCombinator"
    cp "$file" "$home/KalvoKeywordCombinator/session.json"
    local t0 t1 pid window
    t0=$(date +%s%N)
    # No dialog program and no bus: Ctrl+O then shows the error toast.
    mkdir -p "$WORK/no-programs"
    PATH="$WORK/no-programs" DBUS_SESSION_BUS_ADDRESS="unix:path=$WORK/no-bus" XDG_CONFIG_HOME="$home" HOME="$home" \
        "$KALVO" &
    pid=$!
    window=""
    until [ -n "$window" ]; do sleep 0.05; window=$(xdotool search --onlyvisible --name '^Kalvo ' 2>/dev/null | head -1); done
    until import -window "$window" -crop 1x1+4+400 txt:- 2>/dev/null | grep -qi '0F0F0F\|F5F5F7\|F2F2F7'; do sleep 0.05; done
    t1=$(date +%s%N)
    local cpu_first peak size
    cpu_first=$(thread_cpu_ms "$pid")
    peak=$(awk '/VmHWM/ {print int($2 / 1024)}' "/proc/$pid/status")
    size=$(( ($(stat -L -c %s "$file") + 1048575) / 1048576 ))
    sleep 1
    # The toast of a missing dialog program counts down for 2.5 s, drawing
    # a frame every 16 ms: 150 frames when each takes less.
    xdotool windowfocus --sync "$window"
    local a b
    a=$(thread_cpu_ms "$pid")
    xdotool key ctrl+o
    sleep 2.5
    b=$(thread_cpu_ms "$pid")
    local peak_end
    peak_end=$(awk '/VmHWM/ {print int($2 / 1024)}' "/proc/$pid/status")
    echo "$label ($size MB file): first frame $(((t1 - t0) / 1000000)) ms wall, window thread CPU" \
         "$cpu_first ms; peak memory $peak MB ($(awk -v p="$peak" -v s="$size" 'BEGIN {printf "%.1f", p / s}')x the file);" \
         "window thread CPU over the toast's 2.5 s: $((b - a)) ms (about $(((b - a) / 150)) ms a frame at 150 frames);" \
         "peak memory by then $peak_end MB"
    "$HELPER" "$window"
    wait "$pid"
}

for kind in $KINDS; do
    case $kind in
    groups) measure "1,000,000 groups" "$CACHE/groups.json" ;;
    patterns) measure "1,000,000 patterns" "$CACHE/patterns.json" ;;
    keywords) measure "498 MB of keywords" "$CACHE/keywords.json" ;;
    sample) measure "the sample workspace" "$HERE/../examples/sample_workspace.json" ;;
    esac
done
