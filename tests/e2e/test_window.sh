#!/usr/bin/env bash
# The real window end to end under Xvfb: title, inner size (default and from
# settings.json), icon, typing into the first keyword area, closing through
# WM_DELETE_WINDOW, the files written at exit and the exit status; and the
# start-up failure without a display.
# Usage: bash test_window.sh /path/to/kalvo /path/to/kalvo_wm_delete
set -u

KALVO=$(realpath "$1")
WM_DELETE=$2
TITLE="Kalvo 키워드 조합기"

source "$(dirname "$0")/e2e_lib.sh"

# --- First start: fresh config folder, default settings --------------------
HOME1="$WORK/first"
if start_kalvo "$HOME1"; then
    name=$(xdotool getwindowname "$WINDOW")
    [ "$name" = "$TITLE" ] && ok "title" || fail "title is '$name'"
    size=$(inner_size)
    [ "$size" = "1050x800" ] && ok "default inner size" || fail "default inner size is $size"
    xprop -id "$WINDOW" WM_NORMAL_HINTS | grep -q 'minimum size: 800 by 600' && ok "minimum size 800x600" ||
        fail "minimum size hint: $(xprop -id "$WINDOW" WM_NORMAL_HINTS)"
    xprop -id "$WINDOW" _NET_WM_ICON | grep -q 'Icon (32 x 32)' && ok "32x32 icon" || fail "no 32x32 icon"
    xprop -id "$WINDOW" WM_CLASS | grep -q 'Kalvo' && ok "WM_CLASS" || fail "WM_CLASS: $(xprop -id "$WINDOW" WM_CLASS)"

    # The first group's keyword area: 12 pt window margin + 16 pt card margin
    # to its left edge, below the top bar, the card heading and the group's
    # badge row (~120 pt from the top); it is at least eight text rows tall.
    xdotool mousemove --window "$WINDOW" 150 190 click 1
    xdotool type --delay 30 "alpha"
    xdotool key Return
    # The window handles input in order: once "beta" shows, all of it is in.
    after_change 40 150 400 120 xdotool type --delay 30 "beta" || fail "the typed text never showed"
    import -window root "$WORK/shot.png" 2>/dev/null && cp "$WORK/shot.png" "${KALVO_SHOT:-/dev/null}" 2>/dev/null
    close_kalvo
    DATA1="$HOME1/KalvoKeywordCombinator"
    [ -s "$DATA1/settings.json" ] && ok "settings.json written at exit" || fail "no settings.json"
    grep -qF 'alpha\nbeta' "$DATA1/session.json" 2>/dev/null && ok "typed keywords in session.json" ||
        fail "session.json lacks the typed keywords: $(cat "$DATA1/session.json" 2>/dev/null)"
    [ -s "$HOME1/stdout" ] && fail "printed on stdout: $(cat "$HOME1/stdout")"
    [ -s "$HOME1/stderr" ] && fail "printed on stderr: $(cat "$HOME1/stderr")"
fi

# --- Second start: a settings.json asking for 1200 x 900 --------------------
HOME2="$WORK/second"
mkdir -p "$HOME2/KalvoKeywordCombinator"
sed -e 's/"window_width": *[0-9.]*/"window_width": 1200.0/' -e 's/"window_height": *[0-9.]*/"window_height": 900.0/' \
    "$HOME1/KalvoKeywordCombinator/settings.json" >"$HOME2/KalvoKeywordCombinator/settings.json"
if start_kalvo "$HOME2"; then
    size=$(inner_size)
    [ "$size" = "1200x900" ] && ok "inner size from settings.json" || fail "inner size $size, wanted 1200x900"
    close_kalvo
    grep -q '"window_width": *1200' "$HOME2/KalvoKeywordCombinator/settings.json" &&
        ok "window size not written back" || fail "window size changed in settings.json"
fi

# --- No display: the start-up failure line and status 1 ---------------------
# (A login session always has XDG_RUNTIME_DIR; without it the Wayland
# library SDL probes prints its own complaint.)
mkdir -m 700 "$WORK/runtime"
err=$(env -u DISPLAY -u WAYLAND_DISPLAY XDG_RUNTIME_DIR="$WORK/runtime" XDG_CONFIG_HOME="$WORK/nodisplay" \
    HOME="$WORK/nodisplay" timeout "$E2E_DEADLINE" "$KALVO" 2>&1 >/dev/null)
status=$?
[ "$status" -eq 1 ] && ok "status 1 without a display" || fail "status $status without a display"
[[ "$err" == Error:\ * && "$err" != *$'\n'* ]] && ok "one error line: $err" || fail "stderr without a display: '$err'"

# An invisible video driver counts as no display, not as a running program.
err=$(SDL_VIDEODRIVER=dummy XDG_CONFIG_HOME="$WORK/dummy" HOME="$WORK/dummy" timeout "$E2E_DEADLINE" "$KALVO" 2>&1 >/dev/null)
status=$?
[ "$status" -eq 1 ] && [[ "$err" == Error:\ * ]] && ok "dummy driver refused" || fail "dummy driver: status $status, '$err'"

finish
