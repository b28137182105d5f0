# Shared by the end-to-end scripts: a private Xvfb display, starting the
# real window with its own config folder (returning once it has painted its
# first frame), closing it the way a window manager does, waiting for a
# condition (a pixel, a changed region, a file's content, the clipboard),
# widget rectangles from the layout probe, and the ok/fail tally. Sourced
# after KALVO and WM_DELETE are set.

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

# --- Waiting for conditions -------------------------------------------------
# Every check waits for the condition it checks instead of sleeping a fixed
# time: the machine running the tests may be busy with other work, so a
# window can take seconds to draw or to answer. E2E_DEADLINE (seconds) bounds
# each wait; it is generous, as a passing check returns as soon as it holds.
E2E_DEADLINE=${KALVO_E2E_DEADLINE:-60}

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# wait_until [-t SECONDS] COMMAND [ARG...]: runs COMMAND every 0.1 s until it
# succeeds; status 1 when it still fails after the deadline.
wait_until() {
    local seconds=$E2E_DEADLINE
    if [ "$1" = "-t" ]; then seconds=$2; shift 2; fi
    local end=$(($(now_ms) + seconds * 1000))
    until "$@"; do
        [ "$(now_ms)" -ge "$end" ] && return 1
        sleep 0.1
    done
}

# "r,g,b" (0-255) of the pixel at (X, Y) of window $3 (default $WINDOW), as
# the X server holds it now.
window_pixel() {
    import -window "${3:-$WINDOW}" -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null |
        sed -n 's/^0,0: .*#\([0-9A-Fa-f]\{2\}\)\([0-9A-Fa-f]\{2\}\)\([0-9A-Fa-f]\{2\}\).*/\1 \2 \3/p' |
        { read -r r g b && echo "$((16#$r)),$((16#$g)),$((16#$b))"; }
}

# pixel_is X Y R,G,B [TOLERANCE]: the window's pixel is that colour, each
# channel within TOLERANCE (default 0).
pixel_is() {
    local got want=$3 tol=${4:-0} d
    got=$(window_pixel "$1" "$2")
    [ -n "$got" ] || return 1
    local IFS=,
    read -r gr gg gb <<<"$got"
    read -r wr wg wb <<<"$want"
    for d in $((gr - wr)) $((gg - wg)) $((gb - wb)); do [ "${d#-}" -le "$tol" ] || return 1; done
}

# wait_pixel X Y R,G,B [TOLERANCE]: waits until the window shows that colour
# there (a page drawn, a theme applied, a selection made).
wait_pixel() { wait_until pixel_is "$@"; }

# The window has painted a frame: two neighbouring pixels of its left
# margin show one colour that is neither black nor white (the app
# background of either theme, dimmed too when a modal popup is open), not
# the black or the black-and-white weave the server shows before.
window_painted() {
    local a b
    a=$(window_pixel 4 300)
    b=$(window_pixel 5 300)
    [ -n "$a" ] && [ "$a" = "$b" ] && [ "$a" != "0,0,0" ] && [ "$a" != "255,255,255" ]
}

# region_shot X Y W H FILE: the window's pixels in that rectangle, to FILE.
region_shot() { import -window "$WINDOW" -crop "$3x$4+$1+$2" -depth 8 "rgb:$5" 2>/dev/null; }
# region_differs X Y W H FILE: the rectangle no longer holds FILE's pixels.
region_differs() {
    region_shot "$1" "$2" "$3" "$4" "$WORK/region.now" && [ -s "$WORK/region.now" ] && ! cmp -s "$5" "$WORK/region.now"
}
# after_change X Y W H COMMAND [ARG...]: runs COMMAND (an input) and waits
# until the window's rectangle shows its effect, i.e. no longer looks as it
# did before; status 1 when nothing changed by the deadline.
after_change() {
    local x=$1 y=$2 w=$3 h=$4
    shift 4
    region_shot "$x" "$y" "$w" "$h" "$WORK/region.before" || return 1
    "$@"
    wait_until region_differs "$x" "$y" "$w" "$h" "$WORK/region.before"
}

# file_has FILE TEXT: FILE exists and contains TEXT (fixed string).
file_has() { grep -qF -- "$2" "$1" 2>/dev/null; }
# wait_file_has FILE TEXT: waits for FILE to contain TEXT.
wait_file_has() { wait_until file_has "$@"; }

# clipboard_is TEXT: the clipboard selection holds exactly TEXT.
clipboard_is() { [ "$(timeout 20 xclip -o -selection clipboard 2>/dev/null)" = "$1" ]; }
# wait_clipboard TEXT: waits until a copy has put TEXT on the clipboard.
wait_clipboard() { wait_until clipboard_is "$1"; }

# From the layout probe's --rects output $1: "min_x min_y max_x max_y" of
# the first widget labelled $2, and "x y" of its centre.
rect_of() {
    awk -v want="$2" '{ rest = $0; for (i = 0; i < 4; ++i) rest = substr(rest, index(rest, " ") + 1)
                        if (rest == want) { print $1, $2, $3, $4; exit } }' "$1"
}
rect_centre() {
    rect_of "$1" "$2" | awk '{ print int(($1 + $3) / 2), int(($2 + $4) / 2) }'
}
# after_change_in_rect RECT COMMAND [ARG...]: after_change over a rectangle
# given as "min_x min_y max_x max_y".
after_change_in_rect() {
    local x0 y0 x1 y1
    read -r x0 y0 x1 y1 <<<"$1"
    shift
    after_change "$x0" "$y0" $((x1 - x0)) $((y1 - y0)) "$@"
}

# The results heading ("결과 (N개)") in the layout probe's --rects output $1,
# as "min_x min_y max_x max_y".
results_heading_rect() {
    awk '{ rest = $0; for (i = 0; i < 4; ++i) rest = substr(rest, index(rest, " ") + 1)
           if (index(rest, "결과 (") == 1) { print $1, $2, $3, $4; exit } }' "$1"
}
# after_run HEADING_RECT COMMAND [ARG...]: runs COMMAND (which starts a run
# from an empty results card) and waits until the run's list is shown. The
# heading's count changes in the frame that shows the list, laid out as the
# probe saw it; a rectangle of the first result line would change earlier,
# when the progress row moves the empty box down while the run works.
after_run() {
    local rect=$1
    shift
    after_change_in_rect "$rect" "$@"
}

# The process $1 has ended.
process_ended() { ! kill -0 "$1" 2>/dev/null; }

# Xvfb picks a free display number itself and reports it. KALVO_E2E_XVFB_ARGS
# adds options (-noreset keeps root-window properties a helper set after
# the helper disconnects).
# shellcheck disable=SC2086
Xvfb -displayfd 3 -screen 0 "${KALVO_E2E_SCREEN:-1600x1200x24}" -nolisten tcp ${KALVO_E2E_XVFB_ARGS:-} \
    3>"$WORK/display" 2>"$WORK/xvfb.log" &
XVFB_PID=$!
wait_until test -s "$WORK/display"
[ -s "$WORK/display" ] || { echo "FAIL: Xvfb did not start"; cat "$WORK/xvfb.log"; exit 1; }
export DISPLAY=":$(head -1 "$WORK/display")"

# Sets WINDOW to the program's visible window, if there is one yet. (A
# single search, repeated by the caller: xdotool's own --sync search gives
# up at once when a window it looks at goes away meanwhile.)
kalvo_window_shown() {
    WINDOW=$(xdotool search --onlyvisible --name '^Kalvo ' 2>/dev/null | head -1)
    [ -n "$WINDOW" ]
}

# Starts kalvo with its own config folder ($1) and sets WINDOW; further
# arguments are passed to the program.
start_kalvo() {
    local home=$1
    shift
    mkdir -p "$home"
    XDG_CONFIG_HOME="$home" HOME="$home" "$KALVO" "$@" >"$home/stdout" 2>"$home/stderr" &
    KALVO_PID=$!
    WINDOW=""
    if ! wait_until kalvo_window_shown; then
        fail "no window appeared"; cat "$home/stderr"
        # Whether the X server itself still answers tells a program fault
        # from a display that went away.
        xdpyinfo >/dev/null 2>&1 && echo "(the display $DISPLAY answers)" ||
            { echo "(the display $DISPLAY does not answer)"; tail -5 "$WORK/xvfb.log"; }
        return 1
    fi
    # Input sent before the first frame would reach a window without a layout.
    if ! wait_until window_painted; then
        fail "the window painted no frame"; cat "$home/stderr"; return 1
    fi
}

# Asks the window to close like a window manager and waits for the exit status.
close_kalvo() {
    "$WM_DELETE" "$WINDOW" || fail "could not send WM_DELETE_WINDOW"
    local status=124
    if wait_until process_ended "$KALVO_PID"; then wait "$KALVO_PID"; status=$?; fi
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
