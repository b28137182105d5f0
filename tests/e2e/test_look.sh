#!/usr/bin/env bash
# Colours and lines of the real window under Xvfb, read from screenshots:
# card and text-area outlines one pixel wide in the border colour, text
# fields filled with the input background (no card-coloured box inside the
# keyword area), the accent outline of a focused field, the selection
# colour of a result row, the pattern card's line stopping at the card's
# inner margin, in the dark and the light theme. And without a display,
# standard error holds the program's one "Error: ..." line and nothing else.
# Usage: bash test_look.sh /path/to/kalvo /path/to/kalvo_wm_delete /path/to/kalvo_layout_probe
set -u

KALVO=$(realpath "$1")
WM_DELETE=$2
PROBE=$3

source "$(dirname "$0")/e2e_lib.sh"

# --- No display, no XDG_RUNTIME_DIR: only the program's own line ----------
err=$(env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR -u SDL_VIDEODRIVER XDG_CONFIG_HOME="$WORK/nodisplay" \
    HOME="$WORK/nodisplay" timeout "$E2E_DEADLINE" "$KALVO" 2>&1 >/dev/null)
[[ "$err" == Error:\ * && "$err" != *$'\n'* ]] && ok "only the program's error line: $err" ||
    fail "stderr without a display: '$err'"

# "min_x min_y max_x max_y" of the widget labelled $2 in the probe output $1.
rect_of() {
    awk -v want="$2" '{ rest = $0; for (i = 0; i < 4; ++i) rest = substr(rest, index(rest, " ") + 1)
                        if (rest == want) { print $1, $2, $3, $4; exit } }' "$1"
}
# "r,g,b" of the screenshot's pixel at window point ($1, $2).
pixel() { convert "$SHOT" -format "%[fx:int(255*p{$1,$2}.r+.5)],%[fx:int(255*p{$1,$2}.g+.5)],%[fx:int(255*p{$1,$2}.b+.5)]" info:; }
# Checks the pixel at ($1, $2) against "r,g,b" $3 within $4 per channel ($5: what).
expect_pixel() {
    local got want=$3 tol=$4
    got=$(pixel "$1" "$2")
    local IFS=,
    read -r gr gg gb <<<"$got"
    read -r wr wg wb <<<"$want"
    local d
    for d in $((gr - wr)) $((gg - wg)) $((gb - wb)); do
        if [ "${d#-}" -gt "$tol" ]; then fail "$5 at ($1,$2): ($got), wanted ($want)"; return; fi
    done
    ok "$5 at ($1,$2): ($got)"
}
# First y in [$2, $3] at x $1 whose pixel is "r,g,b" $4, or nothing.
find_row() {
    local y
    for ((y = $2; y <= $3; ++y)); do [ "$(pixel "$1" "$y")" = "$4" ] && { echo "$y"; return; }; done
}

HOME1="$WORK/look"
DATA="$HOME1/KalvoKeywordCombinator"
mkdir -p "$DATA"
# A first run writes a complete settings.json to change the theme in.
if start_kalvo "$HOME1"; then close_kalvo; fi
XDG_CONFIG_HOME="$HOME1" HOME="$HOME1" "$PROBE" 1050 800 'a\nb' 'x\ny' --run --rects >"$WORK/layout" ||
    fail "layout probe failed"
read -r GX0 GY0 GX1 GY1 <<<"$(rect_of "$WORK/layout" "##groups_card")"
read -r PX0 PY0 PX1 PY1 <<<"$(rect_of "$WORK/layout" "##patterns_card")"
read -r KX0 KY0 KX1 KY1 <<<"$(rect_of "$WORK/layout" "##keywords0")"
read -r K1X0 K1Y0 K1X1 K1Y1 <<<"$(rect_of "$WORK/layout" "##keywords1")"
read -r FX0 FY0 FX1 FY1 <<<"$(rect_of "$WORK/layout" "##prefix")"
read -r RX0 RY0 RX1 RY1 <<<"$(rect_of "$WORK/layout" "▶  조합 실행")"
read -r LX0 LY0 LX1 LY1 <<<"$(rect_of "$WORK/layout" "a x")"
HEADING_RECT=$(results_heading_rect "$WORK/layout")
read -r SX0 SY0 SX1 SY1 <<<"$(grep -F '개 패턴' "$WORK/layout" | head -1 | cut -d' ' -f1-4)"
for v in GX0 PX0 KX0 K1X0 FX0 RX0 LX0 SY0 HEADING_RECT; do [ -n "${!v:-}" ] || { fail "layout probe lacks $v"; finish; }; done

# Looks at one theme: $1 the settings name, then the palette's border, card,
# input_bg and accent, and the selection row over input_bg.
check_theme() {
    local theme=$1 border=$2 card=$3 input=$4 accent=$5 selection=$6
    sed -i -e "s/\"theme_mode\": *\"[A-Za-z]*\"/\"theme_mode\": \"$theme\"/" \
        -e 's/"restore_on_start": *true/"restore_on_start": false/' "$DATA/settings.json"
    start_kalvo "$HOME1" || return
    # Keywords, a run, a selected result row and the focus in the prefix field.
    # The window handles its input in order; only the run works on a
    # thread of its own, so its list is waited for before the click on it.
    xdotool mousemove --window "$WINDOW" $(((KX0 + KX1) / 2)) $(((KY0 + KY1) / 2)) click 1
    xdotool type --delay 30 "a"; xdotool key Return; xdotool type --delay 30 "b"
    xdotool mousemove --window "$WINDOW" $(((K1X0 + K1X1) / 2)) $(((K1Y0 + K1Y1) / 2)) click 1
    xdotool type --delay 30 "x"; xdotool key Return; xdotool type --delay 30 "y"
    after_run "$HEADING_RECT" \
        xdotool mousemove --window "$WINDOW" $(((RX0 + RX1) / 2)) $(((RY0 + RY1) / 2)) click 1 ||
        fail "$theme: no result line appeared after the run"
    xdotool mousemove --window "$WINDOW" $(((LX0 + LX1) / 2)) $(((LY0 + LY1) / 2)) click 1
    xdotool mousemove --window "$WINDOW" $((FX0 + 20)) $(((FY0 + FY1) / 2)) click 1
    xdotool mousemove --window "$WINDOW" 500 30
    # The last inputs drawn: the prefix field focused and no longer hovered,
    # the row selected.
    wait_pixel "$FX0" $(((FY0 + FY1) / 2)) "$accent" 0 && wait_pixel $((FX1 - 10)) $(((FY0 + FY1) / 2)) "$input" 0 &&
        wait_pixel $((LX1 - 40)) $(((LY0 + LY1) / 2)) "$selection" 2 || fail "$theme: the clicks never showed"
    SHOT="$WORK/look-$theme.png"
    import -window "$WINDOW" "$SHOT" 2>/dev/null || { fail "no screenshot"; return; }
    cp "$SHOT" "${KALVO_SHOT_DIR:-/dev/null}/" 2>/dev/null

    local mid=$(((GY0 + GY1) / 2))
    expect_pixel "$GX0" "$mid" "$border" 0 "$theme: card outline, left"
    expect_pixel $((GX0 + 1)) "$mid" "$card" 0 "$theme: card fill next to it"
    expect_pixel $((GX1 - 1)) "$mid" "$border" 0 "$theme: card outline, right"
    expect_pixel $((KX0 - 7)) $((KY0 + 60)) "$border" 0 "$theme: text-area outline"
    expect_pixel $((KX0 - 4)) $((KY0 + 60)) "$input" 0 "$theme: text-area margin"
    expect_pixel $((KX1 - 10)) $((KY1 - 10)) "$input" 0 "$theme: keyword field"
    expect_pixel $((FX1 - 10)) $(((FY0 + FY1) / 2)) "$input" 0 "$theme: prefix field"
    expect_pixel "$FX0" $(((FY0 + FY1) / 2)) "$accent" 0 "$theme: focused field's outline"
    expect_pixel $((LX1 - 40)) $(((LY0 + LY1) / 2)) "$selection" 2 "$theme: selected result row"
    # The pattern card's line, found below the pattern rows, stops at the
    # card's 16-point inner margin.
    local line_y
    line_y=$(find_row $((PX0 + 30)) $((SY0 - 14)) $((SY0 - 1)) "$border")
    if [ -z "$line_y" ]; then
        fail "$theme: no pattern card line above the summary"
    else
        expect_pixel $((PX1 - 17)) "$line_y" "$border" 0 "$theme: line at the inner margin"
        expect_pixel $((PX1 - 16)) "$line_y" "$card" 0 "$theme: nothing in the right margin"
    fi
    close_kalvo
}

check_theme Dark 42,42,74 22,33,62 18,18,35 79,142,247 55,93,168
check_theme Light 229,231,235 245,247,250 255,255,255 59,123,245 236,255,255

finish
