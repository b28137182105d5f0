#!/usr/bin/env bash
# The real window when the desktop fails under it or the process is told to
# end: SIGTERM, SIGHUP and SIGINT close it like a window close (session and
# settings written, status 0); an X protocol error (a request too large for
# the server) is reported and survived; a lost display connection still
# writes the session and the settings before the process ends; a quit
# signal also closes a file dialog that is open.
# Usage: bash desktop_failures.sh /path/to/kalvo /path/to/kalvo_wm_delete /path/to/kalvo_guard_probe
set -u

KALVO=$(realpath "$1")
WM_DELETE=$2
GUARD_PROBE=$3

source "$(dirname "$0")/e2e_lib.sh"

# Waits for kalvo to end; sets STATUS (124: still running at the deadline).
wait_exit() {
    STATUS=124
    if wait_until process_ended "$KALVO_PID"; then wait "$KALVO_PID"; STATUS=$?; KALVO_PID=""; fi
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

# An X request the server refuses for its size (a clipboard copy of tens of
# megabytes through the toolkit once ended the program): reported, survived
# and kept for the window's toast.
"$GUARD_PROBE" >"$WORK/guard.out" 2>"$WORK/guard.err"
probe_status=$?
cat "$WORK/guard.out"
grep -q "^FAIL" "$WORK/guard.out" && FAILURES=$((FAILURES + 1))
[ "$probe_status" -eq 0 ] && ok "guard probe exit status 0" || fail "guard probe status $probe_status: $(cat "$WORK/guard.err")"
grep -q "X error ignored: BadLength" "$WORK/guard.err" && ok "the X error was reported on stderr" ||
    fail "no X error report: $(cat "$WORK/guard.err")"

# A hand-edited settings.json asking for 2^64-1 groups and a window of
# 1e38 x -1e38 points: the window still opens at once (ten groups, a size
# the window system takes) and the stored values are written back as read.
home="$WORK/huge-settings"
mkdir -p "$home/KalvoKeywordCombinator"
sed -e 's/"default_group_count": *[0-9]*/"default_group_count": 18446744073709551615/' \
    -e 's/"window_width": *[-0-9.e]*/"window_width": 1e38/' -e 's/"window_height": *[-0-9.e]*/"window_height": -1e38/' \
    "$WORK/sig-TERM/KalvoKeywordCombinator/settings.json" >"$home/KalvoKeywordCombinator/settings.json"
rm -f "$home/KalvoKeywordCombinator/session.json"
if start_kalvo "$home"; then
    ok "window opened with 2^64-1 default groups"
    close_kalvo
    settings="$home/KalvoKeywordCombinator/settings.json"
    grep -q '"default_group_count": 18446744073709551615' "$settings" && ok "stored group count kept" ||
        fail "group count changed: $(grep default_group_count "$settings")"
    grep -q '"window_width": 99999996802856924650656260769173209088.0' "$settings" && ok "stored width kept" ||
        fail "width changed: $(grep window_width "$settings")"
    [ "$(grep -c '"name": "그룹' "$home/KalvoKeywordCombinator/session.json")" -eq 10 ] && ok "ten groups" ||
        fail "groups in session: $(grep -c '"name"' "$home/KalvoKeywordCombinator/session.json")"
fi

# A quit signal while a file dialog is open: the dialog (a stand-in that
# never answers) is ended and the exit hook runs, instead of the window
# waiting for the user to close the dialog first. No bus, so no portal.
home="$WORK/sig-dialog"
fake_bin="$WORK/fake-dialog-bin"
mkdir -p "$fake_bin"
printf '#!/bin/sh\necho $$ >"%s/dialog.pid"\nexec sleep 100000\n' "$fake_bin" >"$fake_bin/zenity"
chmod +x "$fake_bin/zenity"
if PATH="$fake_bin:$PATH" DBUS_SESSION_BUS_ADDRESS="unix:path=$WORK/no-bus" start_kalvo "$home"; then
    xdotool windowfocus --sync "$WINDOW"
    xdotool key ctrl+shift+s
    for _ in $(seq 200); do [ -s "$fake_bin/dialog.pid" ] && break; sleep 0.1; done
    if [ -s "$fake_bin/dialog.pid" ]; then
        dialog_pid=$(cat "$fake_bin/dialog.pid")
        kill -TERM "$KALVO_PID"
        wait_exit; status=$STATUS
        [ "$status" -eq 0 ] && ok "SIGTERM with a dialog open: exit status 0" ||
            fail "SIGTERM with a dialog open: status $status"
        files_written "$home" && ok "SIGTERM with a dialog open: session and settings written" ||
            fail "SIGTERM with a dialog open: files missing"
        kill -0 "$dialog_pid" 2>/dev/null && fail "the dialog program still runs" || ok "the dialog program was ended"
        kill "$dialog_pid" 2>/dev/null
    else
        fail "the stand-in dialog never started: $(cat "$home/stderr")"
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
