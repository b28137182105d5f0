#!/usr/bin/env bash
# A marketer's workspace of 5 groups of 2,000 Korean keywords in the real
# window under Xvfb: the keyword areas stop growing at their ceiling, so the
# wheel reaches the run button in fewer than 20 steps; the button is then
# on screen (its fill, as tall as the layout probe says, in the column of
# its left edge), and the lists are saved back unchanged.
# Usage: bash test_big_lists.sh KALVO KALVO_WM_DELETE KALVO_LAYOUT_PROBE LINKED LINKED_PROBE KALVO_CHANGE_WAIT
# (the fourth and fifth, the window built with a web address, are not used here)
set -u

KALVO=$(realpath "$1")
WM_DELETE=$2
PROBE=$3
CHANGE_WAIT=$6
HERE=$(dirname "$(realpath "$0")")

source "$HERE/e2e_lib.sh"

HOME1="$WORK/big"
mkdir -p "$HOME1/KalvoKeywordCombinator"
bash "$HERE/make_session.sh" 5 2000 1800 >"$HOME1/KalvoKeywordCombinator/session.json"
cp "$HOME1/KalvoKeywordCombinator/session.json" "$WORK/session.json"

rect_of() {
    awk -v want="$2" '{ label = $0; for (i = 1; i <= 4; i++) label = substr(label, index(label, " ") + 1)
                        if (label == want) { print $1, $2, $3, $4; exit } }' "$1"
}

if start_kalvo "$HOME1"; then
    read -r W H <<<"$(inner_size | tr 'x' ' ')"
    # Where everything lies in this window at this size, unscrolled.
    XDG_CONFIG_HOME="$HOME1" HOME="$HOME1" "$PROBE" "$W" "$H" --rects >"$WORK/layout" || fail "layout probe failed"
    read -r RX0 RY0 RX1 RY1 <<<"$(rect_of "$WORK/layout" "▶  조합 실행")"
    read -r AX0 AY0 AX1 AY1 <<<"$(rect_of "$WORK/layout" "##keywords0")"
    [ -n "${RY1:-}" ] && [ -n "${AY1:-}" ] || { fail "layout probe lacks the run button or the keyword area"; finish; }
    echo "window ${W}x${H}; run button at y $RY0..$RY1 unscrolled; first keyword area $AY0..$AY1"
    [ $((AY1 - AY0)) -lt 300 ] && ok "a 2,000-line keyword area is $((AY1 - AY0)) points high" ||
        fail "a 2,000-line keyword area is $((AY1 - AY0)) points high"

    # Wheel steps over the cards' left margin (no scroll area of its own
    # there) until the window stops changing: the page's end.
    xdotool mousemove --window "$WINDOW" 20 $((H / 2))
    steps=0
    while [ "$steps" -lt 40 ]; do
        if ! "$CHANGE_WAIT" "$WINDOW" 0 0 "$W" "$H" 3000 xdotool click 5 >/dev/null; then break; fi
        steps=$((steps + 1))
    done
    echo "the page ended after $steps wheel steps"
    [ "$steps" -lt 20 ] && ok "the wheel reached the end of the page in $steps steps" ||
        fail "the page still moved after $steps wheel steps"

    # The run button is on screen now: in the column just inside its left
    # edge, the topmost run of one colour as tall as the button (within a
    # few points) that differs from the card beside it.
    column() {
        import -window "$WINDOW" -crop "1x$H+$1+0" txt:- 2>/dev/null |
            sed -nE 's/^[0-9]+,([0-9]+):.*(#[0-9A-Fa-f]{6}).*/\1 \2/p'
    }
    column $((RX0 + 4)) >"$WORK/inside"
    column $((RX0 - 6)) >"$WORK/outside"
    found=$(paste -d' ' "$WORK/inside" "$WORK/outside" | awk -v h=$((RY1 - RY0)) '
        { if ($2 == run_colour && $2 != $4) { len++ } else { if (len >= h - 6 && len <= h + 4) { print start, run_colour; exit }
                                                          run_colour = ($2 != $4) ? $2 : ""; start = $1; len = (run_colour != "") } }')
    if [ -n "$found" ]; then
        ok "the run button is on screen (top at y ${found% *}, fill ${found#* })"
    else
        fail "no run button found on screen after scrolling"
    fi
    import -window root "$WORK/shot.png" 2>/dev/null && cp "$WORK/shot.png" "${KALVO_E2E_SHOTS:-$WORK}/big_lists.png" 2>/dev/null
    close_kalvo
    cmp -s <(grep -o '"text": "[^"]*"' "$WORK/session.json") \
           <(grep -o '"text": "[^"]*"' "$HOME1/KalvoKeywordCombinator/session.json") &&
        ok "the 5 x 2,000 keywords are saved back unchanged" || fail "the keyword lists changed"
fi

finish
