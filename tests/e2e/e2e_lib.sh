# Shared by the end-to-end scripts: a private Xvfb display, starting the
# real window with its own config folder, closing it the way a window
# manager does, and the ok/fail tally. Sourced after KALVO and WM_DELETE
# are set.

WORK=$(mktemp -d)
XVFB_PID=""
KALVO_PID=""
FAILURES=0

cleanup() {
    [ -n "$KALVO_PID" ] && kill "$KALVO_PID" 2>/dev/null
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT

fail() { echo "FAIL: $*"; FAILURES=$((FAILURES + 1)); }
ok() { echo "ok: $*"; }

# Xvfb picks a free display number itself and reports it.
Xvfb -displayfd 3 -screen 0 "${KALVO_E2E_SCREEN:-1600x1200x24}" -nolisten tcp 3>"$WORK/display" 2>"$WORK/xvfb.log" &
XVFB_PID=$!
for _ in $(seq 100); do [ -s "$WORK/display" ] && break; sleep 0.1; done
[ -s "$WORK/display" ] || { echo "FAIL: Xvfb did not start"; cat "$WORK/xvfb.log"; exit 1; }
export DISPLAY=":$(head -1 "$WORK/display")"

# Starts kalvo with its own config folder ($1) and sets WINDOW; further
# arguments are passed to the program.
start_kalvo() {
    local home=$1
    shift
    mkdir -p "$home"
    XDG_CONFIG_HOME="$home" HOME="$home" "$KALVO" "$@" >"$home/stdout" 2>"$home/stderr" &
    KALVO_PID=$!
    WINDOW=$(timeout 30 xdotool search --sync --onlyvisible --name '^Kalvo ' 2>/dev/null | head -1)
    if [ -z "$WINDOW" ]; then
        fail "no window appeared"; cat "$home/stderr"; return 1
    fi
    sleep 0.5  # first frames
}

# Asks the window to close like a window manager and waits for the exit status.
close_kalvo() {
    "$WM_DELETE" "$WINDOW" || fail "could not send WM_DELETE_WINDOW"
    local status=124
    for _ in $(seq 100); do
        if ! kill -0 "$KALVO_PID" 2>/dev/null; then wait "$KALVO_PID"; status=$?; break; fi
        sleep 0.1
    done
    KALVO_PID=""
    [ "$status" -eq 0 ] && ok "exit status 0 after close" || fail "exit status $status after close"
}

inner_size() { xwininfo -id "$WINDOW" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}'; }

# Ends the script with the tally.
finish() {
    if [ "$FAILURES" -gt 0 ]; then
        echo "$FAILURES check(s) failed"
        exit 1
    fi
    exit 0
}
