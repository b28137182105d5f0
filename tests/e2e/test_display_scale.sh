#!/usr/bin/env bash
# The real window on a scaled X display: with Xft.dpi 144 (150 %) the window
# is 1.5 times as many pixels as at 96 dpi, its minimum size too, clicks land
# where the points say, and its picture is the 100 % one at 1.5 times the
# pixels (same layout in points, text baked at the display's pixels);
# KALVO_DISPLAY_SCALE forces a scale over the resource.
# Usage: bash test_display_scale.sh /path/to/kalvo /path/to/kalvo_wm_delete
set -u

KALVO=$(realpath "$1")
WM_DELETE=$2
SET_RESOURCES="$(dirname "$(realpath "$WM_DELETE")")/kalvo_set_resources"
KALVO_E2E_SCREEN=2400x1800x24
KALVO_E2E_XVFB_ARGS=-noreset

source "$(dirname "$0")/e2e_lib.sh"

# run_case LABEL SIZE MINIMUM SHOT: starts the window, checks its inner and
# minimum size, saves its picture.
run_case() {
    local label=$1 want_size=$2 want_min=$3 shot=$4
    local home="$WORK/home-$label"
    start_kalvo "$home" || return 1
    local size
    size=$(inner_size)
    [ "$size" = "$want_size" ] && ok "$label: inner size $size" || fail "$label: inner size is $size, wanted $want_size"
    xprop -id "$WINDOW" WM_NORMAL_HINTS | grep -q "minimum size: $want_min" && ok "$label: minimum size $want_min" ||
        fail "$label: minimum size hint: $(xprop -id "$WINDOW" WM_NORMAL_HINTS | grep minimum)"
    import -window "$WINDOW" "$shot" 2>/dev/null
}

# --- 100 %: no resources ------------------------------------------------------
run_case "100%" "1050x800" "800 by 600" "$WORK/one.png" && close_kalvo

# --- 150 %: Xft.dpi 144 ---------------------------------------------------------
"$SET_RESOURCES" "$(printf 'Xft.dpi:\t144\n')" || fail "could not set Xft.dpi"
if run_case "150%" "1575x1200" "1200 by 900" "$WORK/scaled.png"; then
    # The first keyword area at the same place in points as in test_window.sh.
    xdotool mousemove --window "$WINDOW" 225 285 click 1
    after_change 60 225 600 180 xdotool type --delay 30 "scaled" || fail "150%: the typed text never showed"
    close_kalvo
    grep -qF '"scaled' "$WORK/home-150%/KalvoKeywordCombinator/session.json" 2>/dev/null &&
        ok "150%: a click at its place in points reached the keyword area" ||
        fail "150%: the typed text is not in the first group"
fi
# Same layout: the 150 % picture brought down to 100 % differs from the
# 100 % one only by the glyphs' finer rasterisation.
if [ -s "$WORK/one.png" ] && [ -s "$WORK/scaled.png" ]; then
    convert "$WORK/scaled.png" -resize 1050x800\! "$WORK/scaled-down.png"
    diff=$(compare -metric RMSE "$WORK/one.png" "$WORK/scaled-down.png" null: 2>&1 | sed 's/.*(\(.*\))/\1/')
    awk -v d="$diff" 'BEGIN { exit !(d < 0.05) }' && ok "150%: the layout is the 100 % one (RMSE $diff)" ||
        fail "150%: the picture differs from the 100 % one by RMSE $diff"
    [ -n "${KALVO_SHOT_DIR:-}" ] && cp "$WORK/one.png" "$WORK/scaled.png" "$KALVO_SHOT_DIR/" 2>/dev/null
fi

# --- The scale changes while the window is open ---------------------------------
# The desktop's scale goes from 100 to 150 % and the window is moved: it keeps
# its size in points, so it grows to 1.5 times its pixels.
"$SET_RESOURCES" "$(printf 'Xft.dpi:\t96\n')"
if start_kalvo "$WORK/home-change"; then
    "$SET_RESOURCES" "$(printf 'Xft.dpi:\t144\n')"
    xdotool windowmove "$WINDOW" 40 40
    size_is() { [ "$(inner_size)" = "$1" ]; }
    wait_until size_is "1575x1200" && ok "100 to 150 %: the window grew to 1575x1200" ||
        fail "100 to 150 %: the window is $(inner_size)"
    close_kalvo
fi
"$SET_RESOURCES" "$(printf 'Xft.dpi:\t144\n')"

# --- A forced scale wins over the resource ------------------------------------
export KALVO_DISPLAY_SCALE=1
run_case "forced 100%" "1050x800" "800 by 600" "$WORK/forced.png" && close_kalvo
unset KALVO_DISPLAY_SCALE

finish
