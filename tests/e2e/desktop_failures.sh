#!/usr/bin/env bash
# The real window when the desktop fails under it or the process is told to
# end: SIGTERM, SIGHUP and SIGINT close it like a window close (session and
# settings written, status 0); an X protocol error (a clipboard request too
# large for the server) is reported and survived; a lost display connection
# still writes the session and the settings before the process ends.
# Usage: bash desktop_failures.sh /path/to/kalvo /path/to/kalvo_wm_delete /path/to/kalvo_layout_probe
set -u

KALVO=$(realpath "$1")
WM_DELETE=$2
PROBE=$3

source "$(dirname "$0")/e2e_lib.sh"

# Waits up to 10 s for kalvo to end; sets STATUS (124: still running).
wait_exit() {
    STATUS=124
    for _ in $(seq 100); do
        if ! kill -0 "$KALVO_PID" 2>/dev/null; then wait "$KALVO_PID"; STATUS=$?; KALVO_PID=""; return; fi
        sleep 0.1
    done
}

files_written() {
    local data="$1/KalvoKeywordCombinator"
    [ -s "$data/session.json" ] && [ -s "$data/settings.json" ]
}

for sig in TERM HUP INT; do
    home="$WORK/sig-$sig"
    if start_kalvo "$home"; then
        kill -s "$sig" "$KALVO_PID"
        wait_exit; status=$STATUS
        [ "$status" -eq 0 ] && ok "SIG$sig: exit status 0" || fail "SIG$sig: exit status $status"
        files_written "$home" && ok "SIG$sig: session and settings written" ||
            fail "SIG$sig: files missing: $(ls -A "$home/KalvoKeywordCombinator" 2>&1)"
    fi
done

# Copying results far beyond the X server's largest request (two 5 MB
# keywords times two) makes the clipboard request fail with BadLength.
home="$WORK/x-error"
mkdir -p "$home/KalvoKeywordCombinator"
{
    printf '{\n  "groups": [\n    {\n      "name": "g1",\n      "text": "'
    head -c 5000000 /dev/zero | tr '\0' a; printf '\\n'; head -c 5000000 /dev/zero | tr '\0' b
    printf '"\n    },\n    {\n      "name": "g2",\n      "text": "x\\ny"\n    }\n  ],\n'
    printf '  "patterns": [\n    [\n      0,\n      1\n    ]\n  ],\n  "separator": " ",\n  "prefix": "",\n'
    printf '  "suffix": "",\n  "dedup_enabled": false,\n  "sort_enabled": false\n}'
} >"$home/KalvoKeywordCombinator/session.json"
XDG_CONFIG_HOME="$home" HOME="$home" "$PROBE" 1050 800 --run >"$WORK/layout" || fail "layout probe failed"
read -r RUNX RUNY <<<"$(awk '$3 == "▶" { print $1, $2; exit }' "$WORK/layout")"
read -r LINEX LINEY <<<"$(awk '$3 ~ /^aaaa/ { print $1, $2; exit }' "$WORK/layout")"
if [ -z "${RUNX:-}" ] || [ -z "${LINEX:-}" ]; then
    fail "layout probe lacks the run button or a result line"
elif start_kalvo "$home"; then
    xdotool mousemove --window "$WINDOW" "$RUNX" "$RUNY" click 1
    sleep 1.5
    xdotool mousemove --window "$WINDOW" "$LINEX" "$LINEY" click 1
    sleep 0.3
    xdotool key ctrl+a
    sleep 0.3
    xdotool key ctrl+c
    sleep 2
    grep -q "X error ignored" "$home/stderr" && ok "the refused clipboard request was reported" ||
        fail "no X error reported: $(head -c 300 "$home/stderr")"
    if kill -0 "$KALVO_PID" 2>/dev/null; then
        ok "X protocol error survived"
        close_kalvo
        grep -q '"name": "g1"' "$home/KalvoKeywordCombinator/session.json" && ok "session written after the X error" ||
            fail "session lost after the X error"
    else
        wait "$KALVO_PID"
        fail "X protocol error ended the process (status $?)"
        KALVO_PID=""
    fi
fi

home="$WORK/x-lost"
if start_kalvo "$home"; then
    xdotool windowkill "$WINDOW"  # the server closes the program's connection
    wait_exit; status=$STATUS
    [ "$status" -ne 124 ] && ok "lost display ends the process (status $status)" || fail "still running"
    files_written "$home" && ok "session and settings written when the display was lost" ||
        fail "files missing after the display was lost: $(cat "$home/stderr")"
fi

finish
