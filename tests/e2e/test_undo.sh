#!/usr/bin/env bash
# Undo and redo in the real window: keywords typed into the first group, new
# work (Ctrl+N) clears them, Ctrl+Z brings them back, Ctrl+Shift+Z clears
# them again; each step is waited for on screen, and session.json written
# at close holds the redone state.
# Usage: bash test_undo.sh /path/to/kalvo /path/to/kalvo_wm_delete PROBE LINKED LINKED_PROBE CHANGE_WAIT
set -u

KALVO=$(realpath "$1")
WM_DELETE=$2
CHANGE_WAIT=$6

source "$(dirname "$0")/e2e_lib.sh"

# Runs the xdotool command and waits (up to 20 s) until the first group's
# keyword area looks different.
area_changes_after() {
    local what=$1
    shift
    if "$CHANGE_WAIT" "$WINDOW" 30 150 300 120 20000 "$@" >/dev/null; then
        ok "$what"
    else
        fail "$what: the keyword area did not change"
    fi
}

HOME1="$WORK/undo"
if start_kalvo "$HOME1"; then
    area_changes_after "click into the keyword area" xdotool mousemove --window "$WINDOW" 150 190 click 1
    area_changes_after "typed keywords shown" xdotool type --delay 30 "alpha"
    area_changes_after "Ctrl+N clears the area" xdotool key ctrl+n
    area_changes_after "Ctrl+Z brings the keywords back" xdotool key ctrl+z
    area_changes_after "Ctrl+Shift+Z clears them again" xdotool key ctrl+shift+z
    close_kalvo
    SESSION="$HOME1/KalvoKeywordCombinator/session.json"
    if [ -s "$SESSION" ]; then
        grep -q 'alpha' "$SESSION" && fail "session.json still holds the undone keywords" || ok "redone new work saved"
        grep -q '"text": ""' "$SESSION" && ok "empty groups saved" || fail "session.json: $(cat "$SESSION")"
    else
        fail "no session.json"
    fi
fi
finish
