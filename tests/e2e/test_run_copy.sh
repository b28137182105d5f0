#!/usr/bin/env bash
# The main job end to end in the real window under Xvfb: type keywords into
# two groups, click the run button, select every result line in the results
# box, copy it and read the clipboard with xclip. Widget positions come from
# the layout probe, which lays the same app out headlessly.
# Usage: bash test_run_copy.sh /path/to/kalvo /path/to/kalvo_wm_delete /path/to/kalvo_layout_probe
set -u

KALVO=$(realpath "$1")
WM_DELETE=$2
PROBE=$3

source "$(dirname "$0")/e2e_lib.sh"

HOME1="$WORK/run"
# The layout before typing and after a run, in the same data folder.
mkdir -p "$HOME1"
XDG_CONFIG_HOME="$HOME1" HOME="$HOME1" "$PROBE" 1050 800 --rects >"$WORK/layout0" ||
    fail "layout probe failed"
XDG_CONFIG_HOME="$HOME1" HOME="$HOME1" "$PROBE" 1050 800 'a\nb' 'x\ny' --run --rects >"$WORK/layout1" ||
    fail "layout probe failed"
read -r G0X G0Y <<<"$(rect_centre "$WORK/layout0" "##keywords0")"
read -r G1X G1Y <<<"$(rect_centre "$WORK/layout0" "##keywords1")"
read -r RUNX RUNY <<<"$(rect_centre "$WORK/layout1" "▶  조합 실행")"
read -r LINEX LINEY <<<"$(rect_centre "$WORK/layout1" "a x")"
HEADING_RECT=$(results_heading_rect "$WORK/layout1")
for v in G0X G1X RUNX LINEX HEADING_RECT; do [ -n "${!v:-}" ] || { fail "layout probe lacks $v"; finish; }; done

if start_kalvo "$HOME1"; then
    # The window handles its input in order, so each step may follow the
    # last at once; only the run works on a thread of its own.
    xdotool mousemove --window "$WINDOW" "$G0X" "$G0Y" click 1
    xdotool type --delay 40 "a"; xdotool key Return; xdotool type --delay 40 "b"
    xdotool mousemove --window "$WINDOW" "$G1X" "$G1Y" click 1
    xdotool type --delay 40 "x"; xdotool key Return; xdotool type --delay 40 "y"
    after_run "$HEADING_RECT" xdotool mousemove --window "$WINDOW" "$RUNX" "$RUNY" click 1 ||
        fail "no result line appeared after the run"
    xdotool mousemove --window "$WINDOW" "$LINEX" "$LINEY" click 1
    xdotool key ctrl+a
    xdotool key ctrl+c
    expected=$'a x\na y\nb x\nb y'
    if wait_clipboard "$expected"; then
        ok "clipboard holds the four combinations"
    else
        fail "clipboard holds '$(timeout 5 xclip -o -selection clipboard 2>/dev/null)', wanted '$expected'"
    fi
    import -window root "$WORK/shot.png" 2>/dev/null && cp "$WORK/shot.png" "${KALVO_SHOT:-/dev/null}" 2>/dev/null
    close_kalvo
    grep -qF '"text": "a\nb"' "$HOME1/KalvoKeywordCombinator/session.json" 2>/dev/null &&
        ok "typed keywords reached session.json" || fail "session.json: $(cat "$HOME1/KalvoKeywordCombinator/session.json" 2>/dev/null)"
fi

finish
