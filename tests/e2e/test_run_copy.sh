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
# "x y" centre of the widget labelled $2 in the probe's output file $1.
centre_of() {
    awk -v want="$2" '{ rest = substr($0, index($0, " ") + 1); label = substr(rest, index(rest, " ") + 1)
                        if (label == want) { print $1, $2; exit } }' "$1"
}

# The layout before typing and after a run, in the same data folder.
mkdir -p "$HOME1"
XDG_CONFIG_HOME="$HOME1" HOME="$HOME1" "$PROBE" 1050 800 >"$WORK/layout0" ||
    fail "layout probe failed"
XDG_CONFIG_HOME="$HOME1" HOME="$HOME1" "$PROBE" 1050 800 'a\nb' 'x\ny' --run >"$WORK/layout1" ||
    fail "layout probe failed"
read -r G0X G0Y <<<"$(centre_of "$WORK/layout0" "##keywords0")"
read -r G1X G1Y <<<"$(centre_of "$WORK/layout0" "##keywords1")"
read -r RUNX RUNY <<<"$(centre_of "$WORK/layout1" "▶  조합 실행")"
read -r LINEX LINEY <<<"$(centre_of "$WORK/layout1" "a x")"
for v in G0X G1X RUNX LINEX; do [ -n "${!v:-}" ] || { fail "layout probe lacks $v"; finish; }; done

if start_kalvo "$HOME1"; then
    xdotool mousemove --window "$WINDOW" "$G0X" "$G0Y" click 1
    sleep 0.2
    xdotool type --delay 40 "a"; xdotool key Return; xdotool type --delay 40 "b"
    xdotool mousemove --window "$WINDOW" "$G1X" "$G1Y" click 1
    sleep 0.2
    xdotool type --delay 40 "x"; xdotool key Return; xdotool type --delay 40 "y"
    sleep 0.2
    xdotool mousemove --window "$WINDOW" "$RUNX" "$RUNY" click 1
    sleep 0.5
    xdotool mousemove --window "$WINDOW" "$LINEX" "$LINEY" click 1
    sleep 0.2
    xdotool key ctrl+a
    sleep 0.2
    xdotool key ctrl+c
    sleep 0.5
    import -window root "$WORK/shot.png" 2>/dev/null && cp "$WORK/shot.png" "${KALVO_SHOT:-/dev/null}" 2>/dev/null
    copied=$(timeout 5 xclip -o -selection clipboard 2>/dev/null)
    expected=$'a x\na y\nb x\nb y'
    [ "$copied" = "$expected" ] && ok "clipboard holds the four combinations" ||
        fail "clipboard holds '$copied', wanted '$expected'"
    close_kalvo
    grep -qF '"text": "a\nb"' "$HOME1/KalvoKeywordCombinator/session.json" 2>/dev/null &&
        ok "typed keywords reached session.json" || fail "session.json: $(cat "$HOME1/KalvoKeywordCombinator/session.json" 2>/dev/null)"
fi

finish
