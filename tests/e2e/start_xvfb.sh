# Sourced by the measuring scripts: start_xvfb WORK starts an X server for
# them, sets DISPLAY and XVFB_PID. KALVO_XVFB_DISPLAY picks the display
# number (on a machine shared with other X servers); otherwise the server
# takes the first free one.
start_xvfb() {
    local work=$1
    if [ -n "${KALVO_XVFB_DISPLAY:-}" ]; then
        echo "$KALVO_XVFB_DISPLAY" >"$work/display"
        Xvfb ":$KALVO_XVFB_DISPLAY" -screen 0 1280x1024x24 -nolisten tcp 2>/dev/null &
        XVFB_PID=$!
        for _ in $(seq 100); do [ -S "/tmp/.X11-unix/X$KALVO_XVFB_DISPLAY" ] && break; sleep 0.1; done
    else
        Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
        XVFB_PID=$!
        for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
    fi
    export DISPLAY=":$(head -1 "$work/display")"
}
